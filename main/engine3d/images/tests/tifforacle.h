// libtiff over a memory block, as the oracle of the TIFF tests: it writes
// the fixtures our reader must decode and reads back what our writer makes.
#pragma once

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tifftest {

using Bytes = std::vector<uint8_t>;

struct MemoryFile {
    Bytes data;
    toff_t position = 0;
};

inline tsize_t Read(thandle_t h, tdata_t buffer, tsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    tsize_t n = std::max<tsize_t>(0, std::min<tsize_t>(size, tsize_t(f->data.size()) - tsize_t(f->position)));
    std::memcpy(buffer, f->data.data() + f->position, size_t(n));
    f->position += toff_t(n);
    return n;
}

inline tsize_t Write(thandle_t h, tdata_t buffer, tsize_t size)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (f->data.size() < f->position + size_t(size))
        f->data.resize(f->position + size_t(size));
    std::memcpy(f->data.data() + f->position, buffer, size_t(size));
    f->position += toff_t(size);
    return size;
}

inline toff_t Seek(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? toff_t(f->data.size()) : 0;
    f->position = base + offset;
    return f->position;
}

inline int Close(thandle_t) { return 0; }
inline toff_t Size(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->data.size()); }
inline int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
inline void Unmap(thandle_t, tdata_t, toff_t) {}

// Opens the memory file with libtiff ("w", "wb" for big-endian, "r").
inline TIFF* Open(MemoryFile* file, const char* mode)
{
    // Our tiles of 84, 27 and 20 rows draw warnings that say nothing here.
    TIFFSetWarningHandler(nullptr);
    return TIFFClientOpen("memory", mode, file, Read, Write, Seek, Close, Size, Map, Unmap);
}

// An image for libtiff to write: pixels packed as TIFF rows, top-down.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 8;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t predictor = 1;
    uint32_t rowsPerStrip = 0;  // 0: libtiff's choice
    uint32_t tileWidth = 0;     // tiles when non-zero
    uint32_t tileLength = 0;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t subfileType = 0;
    std::vector<uint16_t> colorMap;  // red, green, blue runs
    Bytes rows;

    uint32_t RowBytes() const { return (uint32_t(bitsPerSample) * samples * width + 7) / 8; }
};

// Writes the image with libtiff; `extraPages` further images follow.
inline Bytes WriteWithLibtiff(const Image& image, bool bigEndian = false, int extraPages = 0)
{
    MemoryFile file;
    TIFF* tif = Open(&file, bigEndian ? "wb" : "wl");
    for (int page = 0; page <= extraPages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, image.bitsPerSample);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, image.samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, image.photometric);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, image.compression);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, image.planar);
        if (image.subfileType)
            TIFFSetField(tif, TIFFTAG_SUBFILETYPE, image.subfileType);
        if (image.predictor != 1)
            TIFFSetField(tif, TIFFTAG_PREDICTOR, image.predictor);
        if (image.samples == 4) {
            uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        if (!image.colorMap.empty()) {
            size_t n = image.colorMap.size() / 3;
            TIFFSetField(tif, TIFFTAG_COLORMAP, image.colorMap.data(), image.colorMap.data() + n,
                         image.colorMap.data() + 2 * n);
        }
        uint32_t rowBytes = image.RowBytes();
        if (image.tileWidth) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, image.tileWidth);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, image.tileLength);
            uint32_t tileRowBytes = (uint32_t(image.bitsPerSample) * image.samples * image.tileWidth + 7) / 8;
            Bytes tile(size_t(tileRowBytes) * image.tileLength);
            for (uint32_t y = 0; y < image.height; y += image.tileLength)
                for (uint32_t x = 0; x < image.width; x += image.tileWidth) {
                    std::fill(tile.begin(), tile.end(), 0);
                    uint32_t x0 = (uint32_t(image.bitsPerSample) * image.samples * x) / 8;
                    for (uint32_t r = 0; r < image.tileLength && y + r < image.height; ++r)
                        for (uint32_t b = 0; b < tileRowBytes && x0 + b < rowBytes; ++b)
                            tile[r * tileRowBytes + b] = image.rows[(y + r) * rowBytes + x0 + b];
                    TIFFWriteTile(tif, tile.data(), x, y, 0, 0);
                }
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                         image.rowsPerStrip ? image.rowsPerStrip : TIFFDefaultStripSize(tif, 0));
            Bytes plane(rowBytes, 0);
            for (uint16_t sample = 0; image.planar == PLANARCONFIG_SEPARATE && sample < image.samples; ++sample)
                for (uint32_t y = 0; y < image.height; ++y)
                    TIFFWriteScanline(tif, plane.data(), y, sample);
            // libtiff's predictor works in the buffer it is given.
            for (uint32_t y = 0; image.planar == PLANARCONFIG_CONTIG && y < image.height; ++y) {
                Bytes row(image.rows.begin() + long(y * rowBytes), image.rows.begin() + long((y + 1) * rowBytes));
                TIFFWriteScanline(tif, row.data(), y, 0);
            }
        }
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return file.data;
}

// The file's pixels as libtiff itself reads them: one ABGR word per pixel
// (TIFFGetR and the others take it apart), rows bottom-up like a bitmap's.
// Empty when libtiff cannot read the file.
inline std::vector<uint32_t> ReadRGBAWithLibtiff(const Bytes& data, uint32_t* width, uint32_t* height)
{
    MemoryFile file{data};
    TIFF* tif = Open(&file, "r");
    std::vector<uint32_t> raster;
    if (!tif)
        return raster;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, height);
    raster.assign(size_t(*width) * *height, 0);
    if (!TIFFReadRGBAImageOriented(tif, *width, *height, raster.data(), ORIENTATION_BOTLEFT, 0))
        raster.clear();
    TIFFClose(tif);
    return raster;
}

// Pseudo-random bytes with runs, so that LZW and PackBits both have work.
inline Bytes Pattern(size_t size, uint32_t seed)
{
    Bytes b(size);
    uint32_t s = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        s = s * 1103515245u + 12345u;
        b[i] = (s >> 20) % 4 == 0 && i ? b[i - 1] : uint8_t(s >> 16);
    }
    return b;
}

}  // namespace tifftest
