// PackBits run-length rows and the fixed part of a version-2 picture that
// holds one 32-bit direct-pixel rectangle, in the machine's byte order.
#pragma once

#include <cstdint>

// Packs `count` bytes: runs of 2 to 128 equal bytes as (1 - r, byte),
// other bytes in literal runs of at most 127 as (n - 1, bytes). The
// destination holds at least count + (count + 126) / 127 bytes (twice the
// count always does). Answers the bytes written.
int32_t PackBitsRow(int32_t count, const uint8_t* source, uint8_t* destination);

// Packs one row of `width` pixels (byte 0, red, green, blue each) as four
// planes: all bytes 0, then red, green and blue. `plane` holds width
// bytes, `packed` 4 x 2 x width bytes. Answers the bytes written.
int32_t PackDirectRow(const uint8_t* pixels, int32_t width, uint8_t* plane, uint8_t* packed);

// The picture up to the first row: size word (0 until known), frame,
// version, header, highlight, clip region and the direct-bits record.
constexpr int32_t kDirectPictHeaderSize = 124;
void WriteDirectPictHeader(uint8_t* out, int16_t width, int16_t height);

// Rows of 250 bytes or fewer (maps up to 62 pixels wide) carry an 8-bit
// byte count, longer ones a 16-bit count.  This is the picture format's own
// rule, which every reader of packed rows follows: a 16-bit count on a
// narrow row would be read as a count byte and a first packed byte.
int32_t DirectPictCountBytes(int16_t width);

constexpr uint16_t kPictEndOpcode = 0x00FF;
