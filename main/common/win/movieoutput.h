// Movie output: one operation per movie step, dispatched to the QuickTime
// movie library when QuickTime is the chosen kind and to the program's own
// AVI writer otherwise.  Recording settings are in moviesettings.h.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "moviesettings.h"

// Handed to every begin, add-frame and end call; the movie library keeps
// its own data behind the open flag.
struct MovieState {
    uint8_t open;
    uint8_t reserved[15];
};
static_assert(sizeof(MovieState) == 16);

MovieState* CurrentMovieState();

void SelectMovieKind(int16_t kind);
bool IsQuickTimeMovieKind();

// Start-up: tries QuickTime (out: available), then the AVI writer; 0.
int16_t MovieOutputInit(bool* quickTimeAvailable);
void MovieOutputExit();

int16_t MovieGetLastError();
void MovieSetSlidePars(int16_t mode, int16_t repeat, const char* soundPath);
bool MovieNeedPicture();
void MovieChangeCompressor(int16_t setting);
int16_t MovieBegin(bool flag);
void MovieEnd();
void MovieSetSourceRect(const Rect* rect);
void MovieGetFrameRate(int32_t* rate);
void MovieSetFrameRate(int32_t rate);
int16_t MovieAdjustCompression(bool value);
int16_t MovieSetCompression(int32_t a, int32_t b, int32_t c, int32_t d);
int16_t MovieCompressPicture();
int16_t MovieBeginShow(int16_t folderId, const char* name, int32_t options, bool reuseSettings);
int16_t MovieAddFrame(PicHandle picture, PixMapHandle pixels);
void MovieEndShow();
int16_t MovieCreateInfoText(int16_t folderId, const char* name, const void* data);

// The AVI writer.
constexpr int32_t kAVIKeyFrameEvery = 7;
constexpr int32_t kAVIFrameRate = 10;

int16_t AVIInit(bool flag);
int16_t AVIBeginMovie(int16_t folderId, const char* name, bool reuseSettings);
int16_t AVIAddFrame(PicHandle picture, uint8_t mode);
void AVIEndMovie();
void AVIClose();
// The last error of the AVI writer (an AVIFile result or -1111).
int32_t AVILastError();
// Full path of the movie being written; empty when none.
const char* AVIMoviePath();
