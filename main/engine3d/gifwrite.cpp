// The GIF writer on the Toolbox: the picture becomes an 8-bit bitmap whose
// colour table is the GIF's global table; the encoding itself is in
// images/gifencode.
#include "gif.h"

#include <cstring>

#include "client.h"
#include "gifencode.h"

namespace {

constexpr int32_t kBitmapHeaderSize = 40;
constexpr int32_t kOutputStep = 1000;

// The writer is not re-entrant: one encoder and one output for the process.
GIFEncoder gEncoder;

struct Output {
    Handle data = nullptr;
    int32_t used = 0;
} gOutput;

bool AppendOutput(void*, const uint8_t* bytes, int32_t count)
{
    if (!gOutput.data || count > INT32_MAX - kOutputStep - gOutput.used)
        return false;
    int32_t needed = gOutput.used + count;
    if (needed > MemGetHandleSize(gOutput.data)) {
        int32_t grown = (needed / kOutputStep + 1) * kOutputStep;
        if (!MemSetHandleSize(gOutput.data, grown) || MemGetHandleSize(gOutput.data) != grown)
            return false;
    }
    std::memcpy(*gOutput.data + gOutput.used, bytes, size_t(count));
    gOutput.used = needed;
    return true;
}

void GIFBeginOutput()
{
    gOutput = {MemNewHandle(kOutputStep), 0};
    GIFBeginOutput(&gEncoder, GIFSink{nullptr, AppendOutput});
}

// Hands over the data cut to its length; the handle is the caller's.
void GIFEndOutput(Handle* data, int32_t* size)
{
    if (gOutput.data)
        MemSetHandleSize(gOutput.data, gOutput.used);
    *data = gOutput.data;
    *size = gOutput.used;
    gOutput = {};
}

int32_t ReadInt32(const uint8_t* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// Puts row 0 at the top: the bitmap's rows are stored bottom-up.
bool SwapRows(uint8_t* pixels, int32_t rowBytes, int32_t height)
{
    Ptr row = MemNewPtr(rowBytes);
    if (!row)
        return false;
    for (int32_t i = 0; i < height / 2; i++) {
        uint8_t* a = pixels + int64_t(i) * rowBytes;
        uint8_t* b = pixels + int64_t(height - 1 - i) * rowBytes;
        std::memcpy(row, a, size_t(rowBytes));
        std::memcpy(a, b, size_t(rowBytes));
        std::memcpy(b, row, size_t(rowBytes));
    }
    MemDisposePtr(&row);
    return true;
}

// Encodes the 8-bit bitmap `dib` of `size` bytes.
int16_t WriteBitmap(uint8_t* dib, int32_t size, int32_t width, int32_t height, Handle* data, int32_t* length)
{
    SInt32 colours = 0, rowBytes = 0, pixelsAt = 0;
    if (!GetDIBInfo(dib, &colours, nullptr, &rowBytes, &pixelsAt, nullptr, nullptr))
        return kGIFWriteFailed;
    // Everything read below must lie inside the bitmap.
    int32_t bitmapHeight = ReadInt32(dib + 8);
    if (ReadInt32(dib + 4) != width || (bitmapHeight != height && bitmapHeight != -height) || colours < 0 ||
        colours > 256 || rowBytes < width || pixelsAt < kBitmapHeaderSize + 4 * colours ||
        int64_t(pixelsAt) + int64_t(rowBytes) * height > size)
        return kGIFWriteFailed;
    uint8_t* pixels = dib + pixelsAt;
    if (bitmapHeight > 0 && !SwapRows(pixels, rowBytes, height))
        return kGIFWriteFailed;
    Handle table = MemNewHandle(3 * colours > 0 ? 3 * colours : 1);
    if (!table)
        return kGIFWriteFailed;
    const uint8_t* entry = dib + kBitmapHeaderSize;
    for (int32_t i = 0; i < colours; i++, entry += 4) {
        (*table)[3 * i] = char(entry[2]);
        (*table)[3 * i + 1] = char(entry[1]);
        (*table)[3 * i + 2] = char(entry[0]);
    }
    GIFSetPixels(&gEncoder, pixels, rowBytes);
    GIFBeginOutput();
    int16_t err = GIFWriteImage(&gEncoder, width, height, 8, 1, colours,
                                reinterpret_cast<const uint8_t*>(*table), true);
    GIFEndOutput(data, length);
    MemDisposeHandle(&table);
    if (err || GIFOutputError(&gEncoder) || !*data) {
        // A partial result is no result.
        if (*data)
            MemDisposeHandle(data);
        *length = 0;
        return kGIFWriteFailed;
    }
    return 0;
}

}  // namespace

int16_t PictureToGIF(PicHandle picture, int32_t* size, Handle* data, int16_t depth, int16_t colour)
{
    if (size)
        *size = 0;
    if (data)
        *data = nullptr;
    if (!picture || !*picture || !size || !data)
        return kGIFWriteFailed;
    Rect frame = (*picture)->picFrame;
    SInt32 width = frame.right - frame.left, height = frame.bottom - frame.top, dibSize = 0;
    if (width <= 0 || height <= 0 ||
        !PictToDIBitmap(picture, nullptr, nullptr, &dibSize, depth, width, height, Boolean(colour), 0) ||
        dibSize <= kBitmapHeaderSize)
        return kGIFWriteFailed;
    Ptr dib = MemNewPtr(dibSize);
    if (!dib)
        return kGIFWriteFailed;
    int16_t err = kGIFWriteFailed;
    if (PictToDIBitmap(picture, nullptr, dib, &dibSize, depth, width, height, Boolean(colour), 0))
        err = WriteBitmap(reinterpret_cast<uint8_t*>(dib), dibSize, width, height, data, size);
    MemDisposePtr(&dib);
    return err;
}
