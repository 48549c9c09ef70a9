#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "clipformat.h"
#include "emfrecords.h"

// Scrap items as the scrap meets them on the clipboard or from the program.
// The first byte says which item the rest is (its low three bits) and
// whether the harness frames it (bit 3): then the length word, or the
// picture header's kind and bits offset, are made to fit the bytes, so that
// the fuzzer reaches what lies behind them instead of stopping at the first
// check.  Seeds in corpus/ are real items (metafiles and bitmaps from GDI).

namespace {

enum Item : uint8_t {
    kRegistered = 0,   // a registered type's block: length word and data
    kPlan = 1,         // the plan format: the same, or data that starts with its signature
    kPictureHead = 2,  // the head (header and comments) beside a clipboard metafile
    kPictureRecord = 3,  // a 'PICT' record handed to the scrap
    kBitmap = 4,       // a packed DIB from the clipboard
    kMetafile = 5,     // metafile bits from the clipboard, given a fresh head
    kText = 6,         // a 'TEXT' block
};
constexpr uint8_t kFramed = 0x08;

using Bytes = std::vector<uint8_t>;

Bytes WithLengthWord(const uint8_t* data, size_t size)
{
    Bytes out(scrapfmt::kLengthWord + size);
    uint32_t length = uint32_t(size);
    std::memcpy(out.data(), &length, scrapfmt::kLengthWord);
    if (size)
        std::memcpy(out.data() + scrapfmt::kLengthWord, data, size);
    return out;
}

// A record of the given kind whose bits follow `comments` bytes of comments.
Bytes WithHeader(int16_t kind, size_t comments, const uint8_t* data, size_t size)
{
    picfmt::PictureHeader h{};
    h.frameBottom = 480;
    h.frameRight = 640;
    h.kind = kind;
    h.bitsOffset = int32_t(sizeof h + (comments < size ? comments : size));
    Bytes out(sizeof h + size);
    std::memcpy(out.data(), &h, sizeof h);
    if (size)
        std::memcpy(out.data() + sizeof h, data, size);
    return out;
}

// What the scrap takes from a picture record: its bitmap, or its comments
// and metafile, and the frame it shows on the screen.
void ReadRecord(const uint8_t* record, size_t size)
{
    picfmt::PictureView view;
    if (picfmt::ReadPicture(record, size, view) != picfmt::PictureStatus::Ok)
        return;
    if (view.header.kind == picfmt::kBitmapPicture) {
        picfmt::PackedDib dib;
        picfmt::ReadPackedDib(view.bits, view.bitsSize, dib);
        return;
    }
    picfmt::CommentReader comments(view.comments, view.commentBytes);
    picfmt::CommentReader::Comment c;
    while (comments.Next(c) == 1) {
    }
    picfmt::EmfCheck check = picfmt::CheckMetafile(view.bits, view.bitsSize);
    scrapfmt::Frame16 frame;
    if (check.ok && scrapfmt::RecordMetafileFrame(record, size, frame))
        scrapfmt::FitToScreen({frame.right - frame.left, frame.bottom - frame.top}, {1280, 1024});
}

void ReadBlock(const uint8_t* data, size_t size, bool plan)
{
    scrapfmt::BlockView block;
    scrapfmt::ReadFormatBlock(data, size, plan, block);
}

void ReadHead(const uint8_t* data, size_t size)
{
    scrapfmt::BlockView block;
    picfmt::PictureHeader header;
    if (scrapfmt::ReadFormatBlock(data, size, false, block))
        scrapfmt::CheckPictureHead(block.data, block.length, header);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    uint8_t item = data[0] & 7, framed = data[0] & kFramed;
    const uint8_t* rest = data + 1;
    size_t length = size - 1;
    Bytes made;
    switch (item) {
    case kRegistered:
    case kPlan:
        if (framed) {
            made = WithLengthWord(rest, length);
            ReadBlock(made.data(), made.size(), item == kPlan);
        } else {
            ReadBlock(rest, length, item == kPlan);
        }
        break;
    case kPictureHead:
        if (framed) {
            // A head of comments only, in its block.
            Bytes head = WithHeader(picfmt::kMetafileWithComments, length, rest, length);
            made = WithLengthWord(head.data(), head.size());
            ReadHead(made.data(), made.size());
        } else {
            ReadHead(rest, length);
        }
        break;
    case kPictureRecord:
        if (framed && length >= 3) {
            // Kind, then the 16-bit count of comment bytes, then the record's body.
            uint16_t comments;
            std::memcpy(&comments, rest + 1, 2);
            made = WithHeader(int16_t(rest[0] % 3), comments, rest + 3, length - 3);
            ReadRecord(made.data(), made.size());
        } else {
            ReadRecord(rest, length);
        }
        break;
    case kBitmap: {
        picfmt::PackedDib dib;
        picfmt::ReadPackedDib(rest, length, dib);
        made = WithHeader(picfmt::kBitmapPicture, 0, rest, length);
        ReadRecord(made.data(), made.size());
        break;
    }
    case kMetafile:
        made = WithHeader(picfmt::kMetafilePicture, 0, rest, length);
        ReadRecord(made.data(), made.size());
        break;
    case kText:
        scrapfmt::ClipboardTextLength(reinterpret_cast<const char*>(rest), length);
        break;
    default:
        break;
    }
    return 0;
}
