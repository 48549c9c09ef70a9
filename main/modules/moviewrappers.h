// The binding of the movie library BWQT and the wrappers through which the
// program's movie output reaches it.  Every wrapper answers -1111 (or does
// nothing) while the library is not bound.
#pragma once

#include <cstdint>

#include <windows.h>

#include "include/pictures.h"

#define QTN_API __cdecl

struct MovieState;

// The bound library: its module (null when not loaded), the entries that
// the movie dispatch calls directly, and the resource file of the open movie.
struct BWQTEntries {
    HMODULE module;
    int16_t movieResFile;
    int16_t(QTN_API* QTNGetqTimeErr)();
    Boolean(QTN_API* QTNNeedAPict)(Boolean movieOpen);
    void(QTN_API* QTNChangeCompressor)(int16_t setting);
    int16_t(QTN_API* QTNBeg)(Boolean flag);
    void(QTN_API* QTNEnd)();
    void(QTN_API* QTNSetSCRect)(const Rect* rect);
    void(QTN_API* QTNGetFrameRate)(int32_t* rate);
    void(QTN_API* QTNSetFrameRate)(int32_t rate);
    int16_t(QTN_API* QTNAdjustCompression)(Boolean value);
    int16_t(QTN_API* QTNCompressPicture)();
    int16_t(QTN_API* QTNEndMovieShow)(MovieState* state);
};

const BWQTEntries* BWQTBinding();
// Binds the library on the first call and starts it; false in *available
// and -1111 when it cannot be had.
int16_t BWQTInit(bool* available);
void BWQTExit(bool flag);
int16_t BWQTAddFrame(PixMapHandle pixels, uint8_t mode, MovieState* state);
int16_t BWQTBegMovieShow(int16_t folderId, const char* name, int32_t options, int16_t depth, uint8_t mode,
                         MovieState* state);
int16_t BWQTCreateInfoText(int16_t folderId, const char* name, const void* data);
int16_t BWQTSetCompression(int32_t a, int32_t b, int32_t c, int32_t d);
void BWQTSetSlidePars(int16_t mode, int16_t repeat, const char* path);
