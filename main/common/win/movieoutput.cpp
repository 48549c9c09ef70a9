#include <string>

#include "movieoutput.h"

#include <windows.h>
#include <vfw.h>

#include "chstrings.h"
#include "client.h"
#include "filelayer.h"
#include "include/dialogs.h"
#include "include/files.h"
#include "include/resources.h"
#include "include/system.h"
#include "modules/moviewrappers.h"
#include "reports.h"
#include "resultcodes.h"

namespace {

constexpr int16_t kAVIReportedMessage = 57;
constexpr int16_t kNotBound = kErrReported;
constexpr int16_t kSystemErrorCategory = 4;

bool quickTime = true;
MovieState movieState = {};

struct AVIWriter {
    AVICOMPRESSOPTIONS options;
    AVISTREAMINFOA info;
    PAVIFILE file;
    PAVISTREAM stream;
    PAVISTREAM compressed;
    std::string path;
    Rect source;
    int32_t frame;
    int16_t repeat;
    uint8_t slideMode;
    bool compressedToMake;
    int32_t lastError;
};
AVIWriter avi = {};

const BWQTEntries* QT()
{
    const BWQTEntries* b = BWQTBinding();
    return b && b->module ? b : nullptr;
}

int16_t MovieDepthOrDefault()
{
    int16_t depth = MovieDepth();
    return depth > 0 ? depth : 32;
}

// Keeps the code, closes the movie and tells the user.
int16_t AVIFailed(int32_t code)
{
    avi.lastError = code;
    movieState.open = 0;
    if (code == kErrReported)
        OUError(kAVIReportedMessage);
    else
        OUsysError(kSystemErrorCategory, int16_t(code));
    return int16_t(code);
}

void DeleteMovieFile()
{
    if (!avi.path.empty())
        DeleteFileA(avi.path.c_str());
}

// Makes the stream the frames are written to at the first frame.  Without
// the chosen compressor on this system the frames go uncompressed, so a
// movie is still written.
HRESULT MakeFrameStream(const BITMAPINFOHEADER* header, int32_t headerSize)
{
    HRESULT hr = AVIMakeCompressedStream(&avi.compressed, avi.stream, &avi.options, nullptr);
    if (hr == AVIERR_OK) {
        hr = AVIStreamSetFormat(avi.compressed, 0, const_cast<BITMAPINFOHEADER*>(header), headerSize);
        if (hr == AVIERR_OK)
            return hr;
        AVIStreamRelease(avi.compressed);
        avi.compressed = nullptr;
    }
    if (hr != AVIERR_NOCOMPRESSOR && hr != AVIERR_UNSUPPORTED && hr != AVIERR_BADFORMAT)
        return hr;
    hr = AVIStreamSetFormat(avi.stream, 0, const_cast<BITMAPINFOHEADER*>(header), headerSize);
    if (hr == AVIERR_OK) {
        AVIStreamAddRef(avi.stream);
        avi.compressed = avi.stream;
    }
    return hr;
}

}  // namespace

MovieState* CurrentMovieState() { return &movieState; }

void SelectMovieKind(int16_t kind) { quickTime = kind == kQuickTimeMovieKind; }

bool IsQuickTimeMovieKind() { return quickTime; }

int16_t MovieGetLastError()
{
    if (quickTime)
        return QT() ? QT()->QTNGetqTimeErr() : kNotBound;
    return int16_t(avi.lastError);
}

void MovieSetSlidePars(int16_t mode, int16_t repeat, const char* soundPath)
{
    if (quickTime) {
        BWQTSetSlidePars(mode, repeat, soundPath);
        return;
    }
    avi.slideMode = uint8_t(mode);
    avi.repeat = repeat;
}

bool MovieNeedPicture()
{
    if (quickTime)
        return QT() ? QT()->QTNNeedAPict(movieState.open) != 0 : false;
    return !(movieState.open && avi.slideMode == 0);
}

void MovieChangeCompressor(int16_t setting)
{
    if (quickTime && QT())
        QT()->QTNChangeCompressor(setting);
}

int16_t MovieBegin(bool flag)
{
    if (quickTime)
        return QT() ? QT()->QTNBeg(flag) : kNotBound;
    return flag ? 0 : kNotBound;
}

void MovieEnd()
{
    if (quickTime && QT())
        QT()->QTNEnd();
}

void MovieSetSourceRect(const Rect* rect)
{
    if (!rect)
        return;
    if (quickTime) {
        if (QT())
            QT()->QTNSetSCRect(rect);
        return;
    }
    avi.source = *rect;
}

void MovieGetFrameRate(int32_t* rate)
{
    if (!rate)
        return;
    if (quickTime) {
        if (QT())
            QT()->QTNGetFrameRate(rate);
        return;
    }
    *rate = int32_t(avi.info.dwRate);
}

void MovieSetFrameRate(int32_t rate)
{
    if (quickTime) {
        if (QT())
            QT()->QTNSetFrameRate(rate);
        return;
    }
    if (rate > 0)
        avi.info.dwRate = DWORD(rate);
}

int16_t MovieAdjustCompression(bool value)
{
    if (quickTime)
        return QT() ? QT()->QTNAdjustCompression(value) : kNotBound;
    return 0;
}

int16_t MovieSetCompression(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return quickTime ? BWQTSetCompression(a, b, c, d) : kNotBound;
}

int16_t MovieCompressPicture()
{
    if (quickTime)
        return QT() ? QT()->QTNCompressPicture() : kNotBound;
    return 0;
}

int16_t MovieBeginShow(int16_t folderId, const char* name, int32_t options, bool reuseSettings)
{
    if (quickTime)
        return BWQTBegMovieShow(folderId, name, options, MovieDepth(), MovieRecordingMode(), &movieState);
    return AVIBeginMovie(folderId, name, reuseSettings);
}

int16_t MovieAddFrame(PicHandle picture, PixMapHandle pixels)
{
    if (quickTime)
        return BWQTAddFrame(pixels, MovieRecordingMode(), &movieState);
    return AVIAddFrame(picture, MovieRecordingMode());
}

void MovieEndShow()
{
    if (!quickTime) {
        AVIEndMovie();
        return;
    }
    const BWQTEntries* qt = QT();
    if (!qt)
        return;
    int16_t previous = CurResFile();
    UseResFile(qt->movieResFile);
    qt->QTNEndMovieShow(&movieState);
    UseResFile(previous);
}

int16_t MovieCreateInfoText(int16_t folderId, const char* name, const void* data)
{
    return quickTime ? BWQTCreateInfoText(folderId, name, data) : kNotBound;
}

int16_t MovieOutputInit(bool* quickTimeAvailable)
{
    bool available = false;
    SelectMovieKind(kQuickTimeMovieKind);
    bool ok = BWQTInit(&available) == 0;
    MovieChangeCompressor(1);
    int16_t r1 = MovieBegin(ok);
    MovieChangeCompressor(2);
    int16_t r2 = MovieBegin(r1 == 0);
    MovieChangeCompressor(1);
    if (r2 != 0) {
        BWQTExit(false);
        available = false;
    }
    if (quickTimeAvailable)
        *quickTimeAvailable = available;
    SelectMovieKind(kAVIMovieKind);
    ok = AVIInit(true) == 0;
    MovieChangeCompressor(1);
    r1 = MovieBegin(ok);
    MovieChangeCompressor(2);
    MovieBegin(r1 == 0);
    MovieChangeCompressor(1);
    return 0;
}

void MovieOutputExit()
{
    for (int16_t kind : {kQuickTimeMovieKind, kAVIMovieKind}) {
        SelectMovieKind(kind);
        for (int16_t setting : {1, 2}) {
            MovieChangeCompressor(setting);
            MovieEnd();
        }
        if (kind == kQuickTimeMovieKind)
            BWQTExit(false);
    }
}

int16_t AVIInit(bool flag)
{
    if (!flag)
        return kErrReported;
    avi.options = {};
    avi.options.fccType = streamtypeVIDEO;
    avi.options.fccHandler = mmioFOURCC('m', 's', 'v', 'c');
    avi.options.dwKeyFrameEvery = kAVIKeyFrameEvery;
    avi.options.dwQuality = DWORD(-1);
    avi.options.dwBytesPerSecond = 768000;
    avi.options.dwFlags = AVICOMPRESSF_VALID | AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_DATARATE;
    avi.info = {};
    avi.info.fccType = streamtypeVIDEO;
    avi.info.dwScale = 1;
    avi.info.dwRate = kAVIFrameRate;
    return 0;
}

void AVIClose()
{
    if (avi.stream)
        AVIStreamRelease(avi.stream);
    if (avi.compressed)
        AVIStreamRelease(avi.compressed);
    if (avi.file)
        AVIFileRelease(avi.file);
    avi.stream = avi.compressed = nullptr;
    avi.file = nullptr;
    AVIFileExit();
}

int16_t AVIBeginMovie(int16_t folderId, const char* name, bool reuseSettings)
{
    movieState.open = 0;
    avi.slideMode = 0;
    avi.repeat = 1;
    avi.lastError = 0;
    avi.path.clear();

    int16_t vRefNum = 0;
    int32_t dirID = 0;
    if (!name || FI2GetFolderVrefDirID(folderId, &vRefNum, &dirID) != 0)
        return AVIFailed(kErrReported);
    unsigned char pascalName[256];
    CHSetPstr(pascalName, name);
    char path[MAX_PATH * 2] = {};
    AVIFileInit();
    HDelete(vRefNum, dirID, pascalName);
    GetFilePath(vRefNum, dirID, pascalName, path);
    avi.path = path;

    HRESULT hr = AVIFileOpenA(&avi.file, path, OF_WRITE | OF_CREATE, nullptr);
    if (hr != AVIERR_OK) {
        AVIClose();
        return AVIFailed(hr);
    }
    int32_t width = avi.source.right - avi.source.left, height = avi.source.bottom - avi.source.top;
    // A frame of no pixels would give a movie no player can show.
    if (width <= 0 || height <= 0) {
        AVIClose();
        DeleteMovieFile();
        return AVIFailed(kErrReported);
    }
    SetRect(&avi.info.rcFrame, 0, 0, width, height);
    // In 32 bits: wide frames overflow a 16-bit row size.
    int32_t rowBytes = ((MovieDepthOrDefault() * width + 31) / 32) * 4;
    avi.info.dwSuggestedBufferSize = DWORD(rowBytes) * DWORD(height);
    hr = AVIFileCreateStreamA(avi.file, &avi.stream, &avi.info);
    if (hr != AVIERR_OK) {
        AVIClose();
        DeleteMovieFile();
        return AVIFailed(hr);
    }
    if (!reuseSettings) {
        AVICOMPRESSOPTIONS* chosen = &avi.options;
        if (!AVISaveOptions(GetDialogParentWindow(), ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 1, &avi.stream,
                            &chosen)) {
            // The movie is closed first, so that its file can go; ending it
            // forgets the path.
            const std::string made = avi.path;
            AVIEndMovie();
            DeleteFileA(made.c_str());
            return -1;
        }
    }
    avi.compressedToMake = true;
    movieState.open = 1;
    return 0;
}

int16_t AVIAddFrame(PicHandle picture, uint8_t mode)
{
    if (!avi.stream)
        return AVIFailed(kErrReported);
    Ptr dib = nullptr, fileHeader = nullptr;
    SInt32 size = 0, fileHeaderSize = 0, headerSize = 0, imageSize = 0;
    int16_t result = 0;
    if (!GetDIBitmap(picture, &dib, &size, &fileHeader, &fileHeaderSize, MovieDepthOrDefault(), mode != 0, false) ||
        !dib || !GetDIBInfo(dib, nullptr, nullptr, nullptr, &headerSize, &imageSize, nullptr) ||
        headerSize + imageSize > size) {
        result = AVIFailed(kErrReported);
    } else {
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib);
        if (header->biClrUsed == 0 && header->biBitCount <= 8)
            header->biClrUsed = header->biClrImportant = DWORD(1) << header->biBitCount;
        HRESULT hr = AVIERR_OK;
        if (avi.compressedToMake) {
            hr = MakeFrameStream(header, headerSize);
            avi.compressedToMake = false;
            avi.frame = 0;
        }
        LONG flags = IsMovieKeyFrame(avi.frame, int32_t(avi.options.dwKeyFrameEvery)) ? AVIIF_KEYFRAME : 0;
        for (int16_t i = 0; hr == AVIERR_OK && avi.compressed && i < avi.repeat; i++) {
            hr = AVIStreamWrite(avi.compressed, avi.frame, 1, dib + headerSize, imageSize, flags, nullptr, nullptr);
            flags = 0;
            if (hr == AVIERR_OK)
                avi.frame++;
        }
        if (hr != AVIERR_OK || !avi.compressed) {
            AVIFailed(hr != AVIERR_OK ? hr : kErrReported);
            result = kErrReported;
        }
    }
    MemDisposePtr(&dib);
    MemDisposePtr(&fileHeader);
    return result;
}

void AVIEndMovie()
{
    movieState.open = 0;
    avi.slideMode = 0;
    // Freeing drops the valid flag; the options stay in use for the next movie.
    DWORD flags = avi.options.dwFlags;
    AVICOMPRESSOPTIONS* options = &avi.options;
    AVISaveOptionsFree(1, &options);
    avi.options.dwFlags = flags;
    AVIClose();
    if (avi.lastError != 0) {
        SysBeep(1);
        DeleteMovieFile();
    }
    avi.path.clear();
}

int32_t AVILastError() { return avi.lastError; }

const char* AVIMoviePath() { return avi.path.c_str(); }
