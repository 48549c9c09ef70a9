#include "clipformat.h"

#include <cstring>

#include "emfrecords.h"

namespace scrapfmt {

bool ReadFormatBlock(const uint8_t* block, size_t size, bool planFormat, BlockView& view)
{
    view = BlockView{};
    if (!block)
        return false;
    if (planFormat && size >= 2) {
        uint16_t first;
        std::memcpy(&first, block, 2);
        if (first == kPlanSignature) {
            if (size > UINT32_MAX)
                return false;
            view.data = block;
            view.length = uint32_t(size);
            return true;
        }
    }
    if (size < kLengthWord)
        return false;
    uint32_t length;
    std::memcpy(&length, block, kLengthWord);
    if (uint64_t(length) + kLengthWord > size)
        return false;
    view.data = block + kLengthWord;
    view.length = length;
    return true;
}

size_t ClipboardTextLength(const char* text, size_t size)
{
    if (!text)
        return 0;
    size_t length = strnlen(text, size);
    return length < size ? length + 1 : length;
}

HeadStatus CheckPictureHead(const uint8_t* head, size_t size, picfmt::PictureHeader& header)
{
    picfmt::PictureView view;
    switch (picfmt::ReadPicture(head, size, view)) {
    case picfmt::PictureStatus::TooSmall: return HeadStatus::TooSmall;
    case picfmt::PictureStatus::BadOffset: return HeadStatus::BadOffset;
    case picfmt::PictureStatus::BadKind: return HeadStatus::BadKind;
    case picfmt::PictureStatus::Ok: break;
    }
    if (view.header.kind == picfmt::kBitmapPicture)
        return HeadStatus::BadKind;
    picfmt::CommentReader comments(view.comments, view.commentBytes);
    picfmt::CommentReader::Comment c;
    int step;
    while ((step = comments.Next(c)) == 1) {
    }
    if (step < 0)
        return HeadStatus::BadComments;
    header = view.header;
    return HeadStatus::Ok;
}

Extent FitToScreen(Extent frame, Extent screen)
{
    if (frame.width <= 0 || frame.height <= 0 || screen.width <= 0 || screen.height <= 0 ||
        (frame.width <= screen.width && frame.height <= screen.height))
        return frame;
    // Compare the ratios without division: screen w/h < frame w/h.
    if (int64_t(screen.width) * frame.height < int64_t(frame.width) * screen.height) {
        int64_t h = (int64_t(frame.height) * screen.width + frame.width / 2) / frame.width;
        return {screen.width, int32_t(h > 0 ? h : 1)};
    }
    int64_t w = (int64_t(frame.width) * screen.height + frame.height / 2) / frame.height;
    return {int32_t(w > 0 ? w : 1), screen.height};
}

Frame16 MetafileFrameToPoints(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // 0.01 mm to points: 72 / 25.4 points per millimetre.
    constexpr double kScale = 0.01 * 2.8346456692913384;
    return {picfmt::DoubleToShort(top * kScale), picfmt::DoubleToShort(left * kScale),
            picfmt::DoubleToShort(bottom * kScale), picfmt::DoubleToShort(right * kScale)};
}

bool RecordMetafileFrame(const uint8_t* record, size_t size, Frame16& frame)
{
    picfmt::PictureView view;
    if (picfmt::ReadPicture(record, size, view) != picfmt::PictureStatus::Ok ||
        view.header.kind == picfmt::kBitmapPicture || !picfmt::CheckMetafile(view.bits, view.bitsSize).ok)
        return false;
    // The header record: type, size, bounds, then the frame (0.01 mm).
    int32_t f[4];
    std::memcpy(f, view.bits + 24, sizeof f);
    frame = MetafileFrameToPoints(f[0], f[1], f[2], f[3]);
    return true;
}

}  // namespace scrapfmt
