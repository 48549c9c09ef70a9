// Baseline TIFF writing from a Windows device-independent bitmap (1, 4, 8,
// 16, 24 or 32 bits, uncompressed): a little-endian file of LZW strips,
// LZW tiles of 96 pixels for wide 8-, 24- and 32-bit bitmaps, or plain
// strips of one row for the other wide ones.  Win32-free: the bytes go to a
// sink that writes at offsets.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes `count` bytes at the absolute `offset`; 0 or an error code.
typedef int16_t (*TIFFWriteProc)(void* context, uint32_t offset, uint32_t count, const uint8_t* bytes);

struct TIFFSink {
    TIFFWriteProc write = nullptr;
    void* context = nullptr;
    uint32_t start = 0;     // where the TIFF data starts
    uint32_t position = 0;  // absolute
    uint32_t end = 0;       // the end of what was written
};

// Told before each strip or tile that is read or written: 100 x done / total
// and 100 x done mod total.
typedef void (*TIFFProgressProc)(int32_t progress, int32_t remainder);
void TIFFSetProgressProc(TIFFProgressProc procedure);
void TIFFProgress(uint64_t done, uint64_t total);

int16_t TIFFWriteBytes(TIFFSink* sink, uint32_t count, const uint8_t* bytes);
int16_t TIFFSeek(TIFFSink* sink, uint32_t offset);

// Writes the packed bitmap (header, colour table, rows; `size` bytes) from
// the sink's position; -1 for a bitmap of no width or height, a compressed
// one, an unsupported bit count or one larger than `size`.
int16_t TIFFWriteDIB(TIFFSink* sink, const uint8_t* dib, uint64_t size);

// LZW codes of `size` bytes (clear code first, end code last) into `codes`,
// which holds at least size * 3 / 2 + 16 bytes; the number of bytes made.
size_t TIFFCompressLZW(const uint8_t* data, size_t size, uint8_t* codes);
