#include "codec/jpegcodec.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

#include "codec/dibformat.h"

// libjpeg reports fatal errors through error_exit, which by default ends the
// process.  Ours jumps back to the conversion, which then fails.  The code
// between setjmp and longjmp holds no objects with destructors: all it owns
// is released by hand on the failure path.

namespace jpegcodec {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings go nowhere, except that a stream cut short is damage: the
// picture would be completed with grey, so the conversion fails instead.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager* errors)
{
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = ErrorExit;
    errors->pub.emit_message = EmitMessage;
    errors->pub.output_message = OutputMessage;
}

int32_t PelsPerMeter(const jpeg_decompress_struct& info, UINT16 density)
{
    switch (info.density_unit) {
    case 1: return int32_t((density * 10000 + 127) / 254);  // dots per inch
    case 2: return int32_t(density) * 100;                  // dots per centimetre
    default: return 0;
    }
}

// CMYK rows as libjpeg gives them (Adobe files store them inverted) to RGB.
void CmykToRgb(const JSAMPLE* cmyk, int32_t width, bool inverted, uint8_t* rgb)
{
    for (int32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            unsigned c = inverted ? cmyk[i] : 255 - cmyk[i];
            rgb[i] = uint8_t((c * k + 127) / 255);
        }
    }
}

// Compressed bytes into a growing block that this file owns, so that a
// failure half-way can give it back.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    uint8_t* data;
    size_t capacity;
};

constexpr size_t kFirstOutputBlock = 64 * 1024;

void InitDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    dest->data = static_cast<uint8_t*>(std::malloc(kFirstOutputBlock));
    if (!dest->data)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    dest->capacity = kFirstOutputBlock;
    dest->pub.next_output_byte = dest->data;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    size_t used = dest->capacity;  // called only when the block is full
    size_t grown = dest->capacity * 2;
    auto* data = static_cast<uint8_t*>(std::realloc(dest->data, grown));
    if (!data || grown > dib::kMaxDibBytes)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    dest->data = data;
    dest->capacity = grown;
    dest->pub.next_output_byte = data + used;
    dest->pub.free_in_buffer = grown - used;
    return TRUE;
}

void TermDestination(j_compress_ptr) {}

}  // namespace

bool DecodeToDib(const uint8_t* jpeg, size_t length, const DecodeLimits& limits, uint8_t** dibOut,
                 size_t* dibLength)
{
    if (!dibOut || !dibLength)
        return false;
    *dibOut = nullptr;
    *dibLength = 0;
    if (!jpeg || length == 0 || length > ULONG_MAX)
        return false;

    jpeg_decompress_struct info;
    ErrorManager errors;
    uint8_t* volatile dib = nullptr;
    info.err = &errors.pub;
    InstallErrorManager(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(dib);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(limits.maxWorkBytes);
    jpeg_mem_src(&info, jpeg, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);

    bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);

    int32_t width = int32_t(info.output_width);
    int32_t height = int32_t(info.output_height);
    uint16_t bits = grey ? 8 : 24;
    uint32_t colours = grey ? 256 : 0;
    uint64_t rowBytes = dib::RowBytes(uint64_t(width), bits);
    uint64_t imageBytes = rowBytes * uint64_t(height);
    uint64_t pixelOffset = dib::kInfoHeaderSize + uint64_t(colours) * 4;
    uint64_t total = pixelOffset + imageBytes;
    if (width <= 0 || height <= 0 || total > dib::kMaxDibBytes || total > limits.maxDibBytes) {
        jpeg_destroy_decompress(&info);
        return false;
    }

    jpeg_start_decompress(&info);
    dib = static_cast<uint8_t*>(std::calloc(1, size_t(total)));
    if (!dib) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    dib::WriteInfoHeader(dib, width, height, bits, uint32_t(imageBytes), colours,
                         PelsPerMeter(info, info.X_density), PelsPerMeter(info, info.Y_density));
    for (uint32_t i = 0; i < colours; ++i) {
        uint8_t* entry = dib + dib::kInfoHeaderSize + 4 * i;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }

    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            JDIMENSION(width) * 4, 1);
    while (info.output_scanline < info.output_height) {
        uint8_t* row = dib + pixelOffset + uint64_t(height - 1 - int32_t(info.output_scanline)) * rowBytes;
        if (cmyk) {
            jpeg_read_scanlines(&info, cmykRow, 1);
            CmykToRgb(cmykRow[0], width, info.saw_Adobe_marker, row);
        } else {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&info, rows, 1);
        }
        if (!grey)
            for (int32_t x = 0; x < width; ++x)
                std::swap(row[3 * x], row[3 * x + 2]);  // RGB to the DIB's BGR
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *dibOut = dib;
    *dibLength = size_t(total);
    return true;
}

bool EncodeDib(const uint8_t* dibData, uint64_t available, int32_t depth, int32_t quality,
               uint8_t** jpegOut, size_t* jpegLength)
{
    if (!jpegOut || !jpegLength)
        return false;
    *jpegOut = nullptr;
    *jpegLength = 0;
    dib::Layout layout;
    if (!dib::ReadLayout(dibData, available, &layout))
        return false;
    if (layout.width > JPEG_MAX_DIMENSION || layout.height > JPEG_MAX_DIMENSION)
        return false;
    bool grey;
    switch (depth) {
    case kDepthColour: grey = false; break;
    case kDepthGrey: grey = true; break;
    case kDepthChoose: grey = dib::HasGreyPalette(dibData, layout); break;
    default: return false;
    }

    jpeg_compress_struct info;
    ErrorManager errors;
    MemoryDestination dest = {};
    uint8_t* volatile rgb = nullptr;
    info.err = &errors.pub;
    InstallErrorManager(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(dest.data);
        std::free(rgb);
        return false;
    }
    jpeg_create_compress(&info);
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyOutputBuffer;
    dest.pub.term_destination = TermDestination;
    info.dest = &dest.pub;
    info.image_width = JDIMENSION(layout.width);
    info.image_height = JDIMENSION(layout.height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);

    rgb = static_cast<uint8_t*>(std::malloc(size_t(layout.width) * 3));
    if (!rgb)
        ERREXIT1(&info, JERR_OUT_OF_MEMORY, 2);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        dib::ReadRgbRow(dibData, layout, int32_t(info.next_scanline), rgb);
        if (grey)
            for (int32_t x = 0; x < layout.width; ++x)
                rgb[x] = uint8_t((299u * rgb[3 * x] + 587u * rgb[3 * x + 1] + 114u * rgb[3 * x + 2] + 500) / 1000);
        JSAMPROW rows[1] = {rgb};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    size_t written = dest.capacity - dest.pub.free_in_buffer;
    jpeg_destroy_compress(&info);
    std::free(rgb);
    *jpegOut = dest.data;
    *jpegLength = written;
    return true;
}

void FreeBuffer(void* block)
{
    std::free(block);
}

}  // namespace jpegcodec
