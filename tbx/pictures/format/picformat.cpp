#include "picformat.h"

#include <cmath>
#include <cstring>

namespace picfmt {

namespace {

bool Fits32(int64_t v) { return v >= 0 && v <= INT32_MAX; }

}  // namespace

int16_t DoubleToShort(double value)
{
    if (!(value == value))
        return 0;
    double r = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    if (r > 32767.0)
        return 32767;
    if (r < -32767.0)
        return -32767;
    return int16_t(r);
}

int32_t DoubleToLong(double value)
{
    if (!(value == value))
        return 0;
    double r = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    if (r > double(INT32_MAX))
        return INT32_MAX;
    if (r < -double(INT32_MAX))
        return -INT32_MAX;
    return int32_t(r);
}

bool GetDibInfo(const DibHeader& h, DibInfo& info)
{
    if (h.size != 40 || h.compression > kBitFields)
        return false;
    int64_t bits = int64_t(h.planes) * h.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if ((h.compression == kRle8 && bits != 8) || (h.compression == kRle4 && bits != 4) ||
        (h.compression == kBitFields && bits != 16 && bits != 32))
        return false;
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return false;
    if ((h.compression == kRle8 || h.compression == kRle4) && h.height < 0)
        return false;  // run-length bitmaps are bottom-up only
    int64_t colours = h.clrUsed;
    if (colours == 0 && bits <= 8)
        colours = int64_t(1) << bits;
    if (bits <= 8 && colours > 256)
        return false;
    int64_t rowBytes = (bits * h.width + 31) / 32 * 4;
    int64_t height = h.height < 0 ? -int64_t(h.height) : h.height;
    int64_t headerSize = 40 + 4 * colours + (h.compression == kBitFields ? 12 : 0);
    if (!Fits32(rowBytes) || !Fits32(headerSize) || rowBytes * height > INT32_MAX)
        return false;
    int64_t gridSize = rowBytes * height;
    int64_t imageSize = gridSize;
    if (h.compression == kRle8 || h.compression == kRle4) {
        if (h.sizeImage == 0 || !Fits32(h.sizeImage))
            return false;
        imageSize = h.sizeImage;
    }
    info.colours = uint32_t(colours);
    info.boundsRight = int16_t(h.width);
    info.boundsBottom = int16_t(h.height);
    info.rowBytes = int32_t(rowBytes);
    info.headerSize = int32_t(headerSize);
    info.imageSize = int32_t(imageSize);
    info.gridSize = int32_t(gridSize);
    info.bits = int(bits);
    return true;
}

bool ReadPackedDib(const uint8_t* data, size_t size, PackedDib& dib)
{
    if (!data || size < sizeof(DibHeader))
        return false;
    DibHeader h;
    std::memcpy(&h, data, sizeof h);
    DibInfo info;
    if (!GetDibInfo(h, info))
        return false;
    if (uint64_t(info.headerSize) + uint64_t(info.imageSize) > size)
        return false;
    dib.header = h;
    dib.start = data;
    dib.colours = data + 40;
    dib.bits = data + info.headerSize;
    dib.info = info;
    return true;
}

PictureStatus ReadPicture(const uint8_t* data, size_t size, PictureView& view)
{
    if (!data || size < sizeof(PictureHeader))
        return PictureStatus::TooSmall;
    std::memcpy(&view.header, data, sizeof(PictureHeader));
    const PictureHeader& h = view.header;
    if (h.kind == kBitmapPicture) {
        view.comments = nullptr;
        view.commentBytes = 0;
        view.bits = data + 24;
        view.bitsSize = size - 24;
        return PictureStatus::Ok;
    }
    if (h.kind != kMetafilePicture && h.kind != kMetafileWithComments)
        return PictureStatus::BadKind;
    if (h.bitsOffset < 24 || uint64_t(h.bitsOffset) > size)
        return PictureStatus::BadOffset;
    view.comments = data + 24;
    view.commentBytes = size_t(h.bitsOffset) - 24;
    view.bits = data + h.bitsOffset;
    view.bitsSize = size - size_t(h.bitsOffset);
    return PictureStatus::Ok;
}

int CommentReader::Next(Comment& c)
{
    if (offset_ == size_)
        return 0;
    if (size_ - offset_ < 6)
        return -1;
    int16_t kind;
    int32_t length;
    std::memcpy(&kind, area_ + offset_, 2);
    std::memcpy(&length, area_ + offset_ + 2, 4);
    if (length < 0 || uint64_t(length) > uint64_t(size_ - offset_ - 6))
        return -1;
    c.kind = kind;
    c.length = length;
    c.data = area_ + offset_ + 6;
    offset_ += 6 + size_t(length);
    return 1;
}

}  // namespace picfmt
