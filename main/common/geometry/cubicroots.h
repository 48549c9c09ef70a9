// Real roots of cubics and the value range of a cubic over a parameter span.
#pragma once

#include <cstdint>

// A root slot without a root holds kNoRoot; any value of at least
// kNoRootLimit counts as no root.
inline constexpr double kNoRoot = 1.1e9;
inline constexpr double kNoRootLimit = 1e9;

// Real roots of a t^3 + b t^2 + c t + d = 0, sorted ascending in the first
// slots; roots closer than 1e-6 count once. Returns their number.
int32_t SolveCubic(double a, double b, double c, double d, double roots[3]);

// Smallest and largest value of c0 + c1 t + c2 t^2 + c3 t^3 over [t0, t1].
void SpanValueRange(double* minV, double* maxV, double c0, double c1, double c2, double c3,
                    double t0, double t1);
