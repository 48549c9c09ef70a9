#include <cstdlib>
#include <cstring>
#include <vector>

#include "dibconvert.h"
#include "emfrecords.h"
#include "memoryworld.h"
#include "picformat.h"
#include "rle8.h"

// Picture bytes as they come from files and the clipboard: the header, the
// comments, the metafile records or the packed DIB behind them.  Whatever
// the readers accept must lie inside the input, and the conversions of an
// accepted bitmap must stay inside their buffers.
namespace {

void Bitmap(const uint8_t* data, size_t size)
{
    using namespace picfmt;
    PackedDib dib;
    if (!ReadPackedDib(data, size, dib))
        return;
    if (dib.header.compression == kRle8) {
        Rle8HasGaps(dib.bits, size_t(dib.info.imageSize), dib.header.width, dib.header.height);
        if (uint64_t(dib.info.gridSize) < (1u << 22)) {
            std::vector<uint8_t> image, mask;
            ExpandRle8(dib, int(dib.info.colours % 256), 0x123456, image, &mask);
        }
    }
    // Keep the work bounded: small results of a few shapes.
    int64_t area = int64_t(dib.header.width) * (dib.header.height < 0 ? -int64_t(dib.header.height) : dib.header.height);
    if (area > (1 << 16))
        return;
    // Into a small 32-bit memory world: run-length data at its own size, or
    // scaled; then dithered to a 4-bit device.
    std::vector<uint8_t> world(16 * 16 * 4);
    MemoryPixels pixels{world.data(), 64, 16, 16};
    int32_t bw = dib.header.width, bh = dib.header.height < 0 ? -dib.header.height : dib.header.height;
    if (dib.header.compression == kRle8 && bw <= 16 && bh <= 16)
        DrawRle8IntoMemory(pixels, RectI{0, 0, bw, bh}, dib);
    ScaleDIBInto32BitWorld(pixels, RectI{1, 2, 1 + data[0] % 15, 3 + data[size - 1] % 13}, dib, RectI{0, 0, bw, bh});
    DitherDirection direction;
    std::vector<uint8_t> table;
    Palette palette = StandardPalette(4);
    if (BuildInverseTable(palette.data(), 16, 4, table))
        DitherToDevice(dib, RectI{0, 0, bw, bh}, 1 + data[1 % size] % 9, 1 + data[size / 3] % 7, 4, palette, table, 4,
                       direction, [](int32_t, const uint8_t*) {});
    const int depths[] = {1, 8, 24, 36};
    for (int depth : depths) {
        int32_t w = 1 + data[size - 1] % 7, h = 1 + data[size / 2] % 5;
        size_t n = ConvertDIB(nullptr, 0, depth, w, h, dib, nullptr, true, depth == 8, direction);
        if (!n)
            continue;
        std::vector<uint8_t> out(n);
        if (ConvertDIB(out.data(), n, depth, w, h, dib, nullptr, true, depth == 8, direction) != n)
            std::abort();
        PackedDib result;
        if (!ReadPackedDib(out.data(), out.size(), result))
            std::abort();
    }
}

void Metafile(const uint8_t* data, size_t size)
{
    using namespace picfmt;
    EmfCheck check = CheckMetafile(data, size);
    if (!check.ok)
        return;
    if (check.length > size)
        std::abort();
    EmfWalker walker(data, check.length);
    EmfRecord r;
    while (walker.Next(r)) {
        if (r.data + r.size > data + size)
            std::abort();
        PointList points;
        PolyPolyView polys;
        TextView text;
        BlitView blit;
        // Touches every value the views hand out; unsigned, so the sum may wrap.
        volatile uint32_t sink = 0;
        if (ReadPointList(r, points))
            for (uint32_t i = 0; i < points.count; ++i) {
                int32_t x, y;
                points.At(i, x, y);
                sink = sink + uint32_t(x) + uint32_t(y);
            }
        if (ReadPolyPoly(r, polys))
            for (uint32_t i = 0; i < polys.polys; ++i)
                sink = sink + uint32_t(polys.Count(i));
        if (ReadText(r, text) && text.chars)
            sink = sink + uint32_t(text.text[text.chars * (text.wide ? 2 : 1) - 1]);
        if (ReadBlit(r, blit) && blit.bmi)
            Bitmap(blit.bmi, size_t(r.data + r.size - blit.bmi));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace picfmt;
    PictureView view;
    if (ReadPicture(data, size, view) != PictureStatus::Ok)
        return 0;
    if (view.header.kind == kBitmapPicture) {
        if (view.bitsSize)
            Bitmap(view.bits, view.bitsSize);
        return 0;
    }
    CommentReader comments(view.comments, view.commentBytes);
    CommentReader::Comment c;
    while (comments.Next(c) == 1)
        if (c.data < view.comments || c.data + c.length > view.comments + view.commentBytes)
            std::abort();
    Metafile(view.bits, view.bitsSize);
    return 0;
}
