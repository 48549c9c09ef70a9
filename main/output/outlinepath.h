// The path buffer of glyph outlines: a short program of drawing
// instructions in font units that the glyph sources write and the outline
// plotting reads.  Win32-free.
#pragma once

#include <cstdint>

#include "client.h"

enum PathOpcode : int16_t {
    kPathMove = 1,
    kPathLine = 2,
    kPathQuad = 3,
    kPathCubic = 4,
    kPathClose = 5,
    kPathEnd = 6,
};

struct PathPoint {
    int16_t x, y;
};

// The buffer: the handle and the bytes used (instructions are a 16-bit
// opcode followed by its points).
struct PathBuffer {
    Handle data;
    int32_t used;
};
PathBuffer& ThePathBuffer();

// Empties the buffer, making it when there is none; 1 without memory.
int16_t BeginPath();
void DisposePath();

// Each appends one instruction; 1 (and nothing appended) when the buffer
// cannot grow.
int16_t PathMoveTo(PathPoint p);
int16_t PathLineTo(PathPoint p);
int16_t PathQuadTo(PathPoint control, PathPoint end);
int16_t PathCubicTo(PathPoint control1, PathPoint control2, PathPoint end);
int16_t PathClose();
int16_t PathEnd();

// The outline receivers of the glyph walk: coordinates in font units,
// rounded to the buffer's integers.  A curve piece is quadratic (control
// and end after the current point) and is kept as the equal cubic.
int16_t OutlineMoveTo(double x, double y);
int16_t OutlineLineTo(double x, double y);
int16_t OutlineCurveTo(double controlX, double controlY, double endX, double endY);
int16_t OutlineClose();
int16_t OutlineEnd();
