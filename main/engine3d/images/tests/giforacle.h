// giflib as the oracle of the GIF tests: writes fixtures in memory and reads
// back what our writer makes.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace giforacle {

using Bytes = std::vector<uint8_t>;

struct Palette {
    int bits = 0;  // 0: none
    Bytes rgb;     // 3 x 2^bits bytes
};

inline Palette MakePalette(int bits, uint8_t seed)
{
    Palette p{bits, Bytes(size_t(3) << bits)};
    for (size_t i = 0; i < p.rgb.size(); i++)
        p.rgb[i] = uint8_t(i * 37 + seed * 11 + (i / 3) * 5);
    return p;
}

struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    Palette local;
    Bytes indexes;  // width x height, rows top to bottom
};

struct Extension {
    int function;
    std::vector<Bytes> blocks;  // each at most 255 bytes
};

struct Picture {
    int width = 0, height = 0, background = 0;
    Palette global;
    std::vector<Extension> extensions;  // written before the first image
    std::vector<Image> images;
};

inline int Append(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

inline ColorMapObject* NewMap(const Palette& p)
{
    if (!p.bits)
        return nullptr;
    ColorMapObject* map = GifMakeMapObject(1 << p.bits, nullptr);
    std::memcpy(map->Colors, p.rgb.data(), p.rgb.size());
    return map;
}

// Writes the picture with giflib; interlaced images are given their rows in
// interlaced order, as the format stores them.
inline Bytes Encode(const Picture& pic)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, Append, &err);
    if (!gif)
        return {};
    if (!pic.extensions.empty())
        EGifSetGifVersion(gif, true);
    ColorMapObject* global = NewMap(pic.global);
    int bits = pic.global.bits ? pic.global.bits : 8;
    EGifPutScreenDesc(gif, pic.width, pic.height, bits, pic.background, global);
    for (const Extension& x : pic.extensions) {
        EGifPutExtensionLeader(gif, x.function);
        for (const Bytes& b : x.blocks)
            EGifPutExtensionBlock(gif, int(b.size()), b.data());
        EGifPutExtensionTrailer(gif);
    }
    for (const Image& im : pic.images) {
        ColorMapObject* local = NewMap(im.local);
        EGifPutImageDesc(gif, im.left, im.top, im.width, im.height, im.interlace, local);
        static const int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        if (im.interlace) {
            for (int p = 0; p < 4; p++)
                for (int r = first[p]; r < im.height; r += step[p])
                    EGifPutLine(gif, const_cast<GifByteType*>(&im.indexes[size_t(r) * im.width]), im.width);
        } else {
            for (int r = 0; r < im.height; r++)
                EGifPutLine(gif, const_cast<GifByteType*>(&im.indexes[size_t(r) * im.width]), im.width);
        }
        if (local)
            GifFreeMapObject(local);
    }
    EGifCloseFile(gif, &err);
    if (global)
        GifFreeMapObject(global);
    return out;
}

struct Decoded {
    bool ok = false;
    int width = 0, height = 0, interlace = 0, imageCount = 0, globalColours = 0;
    std::string version;
    Bytes indexes;  // first image, in image row order
    Bytes rgb;      // the global table
};

struct Reader {
    const Bytes* data;
    size_t at;
};

inline int Take(GifFileType* gif, GifByteType* to, int count)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t n = std::min(size_t(count), r->data->size() - r->at);
    std::memcpy(to, r->data->data() + r->at, n);
    r->at += n;
    return int(n);
}

inline Decoded Decode(const Bytes& data)
{
    Decoded d;
    Reader r{&data, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&r, Take, &err);
    if (!gif)
        return d;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& im = gif->SavedImages[0];
        d.ok = true;
        d.width = gif->SWidth;
        d.height = gif->SHeight;
        d.interlace = im.ImageDesc.Interlace;
        d.imageCount = gif->ImageCount;
        d.version = std::string(reinterpret_cast<const char*>(data.data()), 6);
        d.indexes.assign(im.RasterBits, im.RasterBits + size_t(im.ImageDesc.Width) * im.ImageDesc.Height);
        if (gif->SColorMap) {
            d.globalColours = gif->SColorMap->ColorCount;
            const auto* c = reinterpret_cast<const uint8_t*>(gif->SColorMap->Colors);
            d.rgb.assign(c, c + 3 * gif->SColorMap->ColorCount);
        }
    }
    DGifCloseFile(gif, &err);
    return d;
}

}  // namespace giforacle
