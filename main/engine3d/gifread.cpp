// The GIF reader on the file layer and the memory manager; the decoding
// itself is in images/gifdecode.
#include <algorithm>
#include <cstring>

#include "gif.h"

#include "client.h"
#include "gifdecode.h"
#include "win/filelayer.h"

namespace {

constexpr int16_t kResolution = 72;

// The reader is not re-entrant: one source for the process.
struct ByteSource {
    bool fromFile = false;
    int16_t fileId = 0;
    Handle data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
    int16_t error = 0;
} gSource;

int16_t ReadSource(void*, int32_t count, uint8_t* destination) { return GIFReadBytes(count, destination); }

bool CreateImage(GIFCanvas* canvas, int32_t width, int32_t height, const GIFColor16& background)
{
    auto* image = static_cast<ImageRec*>(canvas->context);
    *image = NewImageRec(int16_t(width), int16_t(height), int16_t(4 * width + 4), kResolution);
    if (!*image)
        return false;
    RGBColor colour = {background.red, background.green, background.blue};
    // The spare row too, where it can be named.
    FillImageRec(*image, int16_t((std::min)(height + 1, 32767)), &colour);
    canvas->pixels = reinterpret_cast<uint8_t*>(CallGetPixBaseAddr(*image));
    canvas->rowBytes = ImageRecRowBytes(*image);
    canvas->width = width;
    canvas->height = height;
    return canvas->pixels != nullptr;
}

}  // namespace

void GIFSetSource(int16_t fromFile, int16_t fileId, int32_t size, Handle data)
{
    gSource = {};
    gSource.fromFile = fromFile != 0;
    gSource.fileId = fileId;
    if (!gSource.fromFile && data && size > 0) {
        // Never past the block, whatever size the caller gives.
        gSource.data = data;
        gSource.size = (std::min)(size, (std::max)(MemGetHandleSize(data), int32_t(0)));
    }
}

int16_t GIFReadBytes(int32_t count, void* destination)
{
    if (gSource.error)
        return gSource.error;
    if (count <= 0)
        return 0;
    int16_t err = 0;
    if (gSource.fromFile) {
        err = FI2Read(gSource.fileId, count, destination);
    } else if (!gSource.data || !*gSource.data || count > gSource.size - gSource.position) {
        err = kGIFFailed;
    } else {
        std::memcpy(destination, *gSource.data + gSource.position, size_t(count));
        gSource.position += count;
    }
    if (err)
        gSource.error = kGIFFailed;
    return err;
}

int16_t ReadGIFPicture(int16_t fromFile, int16_t fileId, int32_t dataSize, Handle data, ImageRec* image)
{
    if (!image)
        return kGIFFailed;
    *image = nullptr;
    if (!fromFile && (dataSize <= 0 || !data))
        return kGIFFailed;
    GIFSetSource(fromFile, fileId, dataSize, data);
    GIFSource source{nullptr, ReadSource};
    ImageRec made = nullptr;
    GIFCanvas canvas;
    canvas.context = &made;
    canvas.create = CreateImage;
    if (GIFDecodePicture(&source, &canvas) != 0) {
        DisposeImageRec(made);
        return kGIFFailed;
    }
    *image = made;
    return 0;
}

int16_t ReadGIFInfo(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth)
{
    if (!width || !height || !depth)
        return kGIFFailed;
    GIFSetSource(1, fileId, 0, nullptr);
    GIFSource source{nullptr, ReadSource};
    GIFScreen screen;
    int16_t err = GIFReadScreen(&source, &screen);
    if (err)
        return err;
    *width = screen.width;
    *height = screen.height;
    *depth = (screen.flags & 0x80) ? (screen.flags & 7) + 1 : 8;
    return 0;
}
