#pragma once

// QuickDraw's arithmetic without the platform: printer dither patterns,
// segment clipping, angles and arc outlines, colour-model conversions and
// the spreading of text advances.

#include <cstdint>
#include <vector>

namespace qdmath {

// Rounds half away from zero and clamps to +-32767.
int16_t RoundShort(double value);

// 128 ordered-dither patterns: entry 0 all ones, entry 127 all zeros.
struct DitherTable {
    uint8_t rows[128][8];
};
void BuildDitherTable(DitherTable& table);
// Grey level 0..127 of 8-bit components.
int GreyLevel(int red, int green, int blue);
// The brush pattern that dithers `pat` between the two grey levels.
void DitherPattern(const DitherTable& table, const uint8_t pat[8], int foreLevel, int backLevel, uint8_t out[8]);

// Cohen-Sutherland clipping of a segment to [left, right] x [top, bottom];
// false when the segment lies wholly outside.
bool ClipSegment(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);

// Angle of (h, v) seen from the rectangle's centre, 0..359 clockwise from
// 12 o'clock; 0 for an empty rectangle or the centre itself.
int16_t AngleOfPoint(int top, int left, int bottom, int right, int h, int v);
// The point of the inscribed oval at a QuickDraw angle, as (h, v).
void OvalPoint(int top, int left, int bottom, int right, int angle, int16_t& h, int16_t& v);
// The points p0..pn of an arc's outline (x, y pairs).
std::vector<double> ArcOutline(int top, int left, int bottom, int right, int start, int arc);

// Colour models; components are 16-bit fractions.
void HsvToRgb(uint16_t hue, uint16_t saturation, uint16_t value, uint16_t rgb[3]);
void RgbToHsv(const uint16_t rgb[3], uint16_t hsv[3]);
void HslToRgb(uint16_t hue, uint16_t saturation, uint16_t lightness, uint16_t rgb[3]);
// Hue, saturation and value as bytes (hue in 1/256 turns).
void RgbToHsvBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t hsv[3]);

// Spreads `difference` pixels over the gaps of a line of advances.
void SpreadAdvances(std::vector<int>& advances, int difference);

}  // namespace qdmath
