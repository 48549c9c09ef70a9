#include "pixmappict.h"

#include <cstring>

#include "client.h"
#include "packbits.h"

namespace {

constexpr int16_t kNoMemory = -1111;
constexpr int32_t kGrowthStep = 500;
constexpr int16_t kWidestRow = 0x3FFF / 4;

// The picture's bytes in a handle that grows by whole steps.
class PictBytes {
public:
    ~PictBytes() { MemDisposeHandle(&handle_); }
    bool Append(const void* bytes, int32_t count)
    {
        if (!Reserve(count))
            return false;
        std::memcpy(*handle_ + length_, bytes, size_t(count));
        length_ += count;
        return true;
    }
    // Room for `count` more bytes at End().
    bool Reserve(int32_t count)
    {
        int64_t needed = int64_t(length_) + count;
        if (needed > INT32_MAX - kGrowthStep)
            return false;
        if (needed <= capacity_)
            return true;
        int32_t capacity = int32_t((needed + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
        if (!handle_)
            handle_ = MemNewHandle(capacity);
        else if (!MemSetHandleSize(handle_, capacity))
            return false;
        if (!handle_)
            return false;
        capacity_ = capacity;
        return true;
    }
    uint8_t* End() { return reinterpret_cast<uint8_t*>(*handle_) + length_; }
    void Advance(int32_t count) { length_ += count; }
    int32_t Length() const { return length_; }
    // Cuts the handle to the picture and gives it away.
    Handle Release()
    {
        MemSetHandleSize(handle_, length_);
        Handle result = handle_;
        handle_ = nullptr;
        return result;
    }

private:
    Handle handle_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
};

// Plane buffers of one row, freed on every path.
struct RowBuffers {
    Ptr plane = nullptr;
    Ptr packed = nullptr;
    ~RowBuffers()
    {
        MemDisposePtr(&plane);
        MemDisposePtr(&packed);
    }
};

}  // namespace

int16_t PixMapToPICT(PixMapPtr pixMap, const Rect* rect, Handle* picture)
{
    if (!picture)
        return kNoMemory;
    *picture = nullptr;
    if (!pixMap || !pixMap->baseAddr || !rect)
        return kNoMemory;
    const int16_t width = int16_t(rect->right - rect->left);
    const int16_t height = int16_t(rect->bottom - rect->top);
    const int32_t rowBytes = pixMap->rowBytes & 0x3FFF;
    // Only pixels the map holds are read, and the row length must fit the
    // picture's 14 bits.
    if (width <= 0 || height <= 0 || width > kWidestRow || rowBytes < 4 * width ||
        height > pixMap->bounds.bottom - pixMap->bounds.top)
        return kNoMemory;

    RowBuffers buffers;
    buffers.plane = MemNewPtr(width);
    buffers.packed = MemNewPtr(4 * 2 * int32_t(width));
    PictBytes out;
    if (!buffers.plane || !buffers.packed || !out.Reserve(kDirectPictHeaderSize))
        return kNoMemory;
    WriteDirectPictHeader(out.End(), width, height);
    out.Advance(kDirectPictHeaderSize);

    const int32_t countBytes = DirectPictCountBytes(width);
    const auto* pixels = reinterpret_cast<const uint8_t*>(pixMap->baseAddr);
    for (int32_t y = 0; y < height; ++y) {
        int32_t packed = PackDirectRow(pixels + int64_t(y) * rowBytes, width, reinterpret_cast<uint8_t*>(buffers.plane),
                                       reinterpret_cast<uint8_t*>(buffers.packed));
        uint8_t count[2] = {uint8_t(packed), 0};
        if (countBytes == 2) {
            uint16_t word = uint16_t(packed);
            std::memcpy(count, &word, 2);
        }
        if (!out.Append(count, countBytes) || !out.Append(buffers.packed, packed))
            return kNoMemory;
    }
    if (out.Length() % 2 != 0) {
        const uint8_t pad = 0;
        if (!out.Append(&pad, 1))
            return kNoMemory;
    }
    const uint16_t end = kPictEndOpcode;
    if (!out.Append(&end, 2))
        return kNoMemory;
    const uint16_t size = uint16_t(out.Length());
    std::memcpy(out.End() - out.Length(), &size, 2);
    *picture = out.Release();
    return 0;
}
