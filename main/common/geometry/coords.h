// Plane coordinates, boxes, segments, angles and vectors.
// Coord, BoxType and Sector are stored in element records, project files and
// the add-on interface, so their layouts are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

struct Coord {
    double x;
    double y;
};

struct F_Coord {
    float x;
    float y;
};

struct BoxType {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct F_BoxType {
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};

struct Sector {
    Coord c1;
    Coord c2;
};

static_assert(sizeof(Coord) == 16 && offsetof(Coord, y) == 8);
static_assert(sizeof(F_Coord) == 8 && offsetof(F_Coord, y) == 4);
static_assert(sizeof(BoxType) == 32 && offsetof(BoxType, yMin) == 8 &&
              offsetof(BoxType, xMax) == 16 && offsetof(BoxType, yMax) == 24);
static_assert(sizeof(F_BoxType) == 16 && offsetof(F_BoxType, xMax) == 8);
static_assert(sizeof(Sector) == 32 && offsetof(Sector, c2) == 16);

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

// Construction and conversion
Coord SetCoord(double x, double y);
Coord* SetCoordPtr(Coord* dst, double x, double y);
Coord PolarCoord(const Coord* centre, double d, double a);
Sector SetSector(double x1, double y1, double x2, double y2);
Sector SetSectorCPtr(const Coord* c1, const Coord* c2);
Coord MidCoord(const Coord* a, const Coord* b);
void FCoordToCoord(Coord* dst, const F_Coord* src);
void CoordToFCoord(F_Coord* dst, const Coord* src);
void FBoxToBox(BoxType* dst, const F_BoxType* src);
void BoxToFBox(F_BoxType* dst, const BoxType* src);

// Comparison (all differences strictly below the tolerance)
bool EqualCoord(double x1, double y1, double x2, double y2);
bool EqualCoordPtr(const Coord* a, const Coord* b);
bool StrictEqualCoordPtr(const Coord* a, const Coord* b);
bool EqualBox(const BoxType* a, const BoxType* b);
bool StrictEqualBox(const BoxType* a, const BoxType* b);

// Boxes (limits inclusive)
void InitBoundBox(BoxType* box);
void SetBox(BoxType* box, double xMin, double yMin, double xMax, double yMax);
BoxType CoordToBox(const Coord* c);
BoxType SectorBox(const Sector* s);
void BoxAddCoord(BoxType* box, const Coord* c);
void BoxOfCoords(int32_t n, const Coord* coords, BoxType* box, bool init);
void BoxBoundR(BoxType* box, const Coord* centre, double r);
void InsetBox(BoxType* box, double dx, double dy);
void OffsetBox(BoxType* box, double dx, double dy);
void UnionBox(const BoxType* src, BoxType* dst);
void UnionOfBoxes(const BoxType* a, const BoxType* b, BoxType* dst);
bool SectBox(const BoxType* a, const BoxType* b, BoxType* dst);
bool IsEmptyBox(const BoxType* box);
bool CoordInBox(const Coord* c, const BoxType* box);
bool CoordInBoxEps(const Coord* c, const BoxType* box);
bool CoordInBoxEPS(const Coord* c, const BoxType* box, double e);

// Vectors; the Ptr forms allow the destination to be an operand.
double LenVector(double x, double y);
double LenVectorPtr(const Coord* v);
Coord UnitVector(double x, double y);
Coord* UnitVectorPtr(Coord* dst, const Coord* v);
Coord AddVector(double x1, double y1, double x2, double y2);
Coord* AddVectorPtr(Coord* dst, const Coord* a, const Coord* b);
Coord SubVector(double x1, double y1, double x2, double y2);
Coord* SubVectorPtr(Coord* dst, const Coord* a, const Coord* b);
Coord MulVector(double x, double y, double f);
Coord* MulVectorPtr(Coord* v, double f);
double MulsVectors(double x1, double y1, double x2, double y2);
double MulvVectors(double x1, double y1, double x2, double y2);
Coord PerpVector(double x, double y);
Coord CoordsToVector(double x1, double y1, double x2, double y2);
Coord RotVector(const Coord* v, double sinA, double cosA);

// Distances and directions
double DistSqr(double x1, double y1, double x2, double y2);
double Dist(double x1, double y1, double x2, double y2);
double DistCPtr(const Coord* a, const Coord* b);
double LenSector(Sector s);
double ComputeFiPtr(const Coord* from, const Coord* to);
double ComputeFi(Coord from, Coord to);
double CmpFi(double f1, double f2, bool clockwise);
double CmpFiFromCoord(const Coord* centre, const Coord* p1, const Coord* p2, bool clockwise);
double VectorsAngle(double x1, double y1, double x2, double y2);
double VectorsAngleAt(Coord p0, Coord p1, Coord p2);
bool IsCollinear(Coord p0, Coord p1, Coord p2);
bool IsParallelVectors(Coord u, Coord w);

// Points relative to a line
Coord CoordProjSector(Coord c, Sector s);
double DistSectorCoord(Sector s, Coord c);
Coord MirrorCoordSector(Sector s, Coord c);
Coord RotCoord(const Coord* centre, const Coord* p, double sinA, double cosA);
Coord RotCoordAround(const Coord* origin, const Coord* v, double cosA, double sinA);
void ScaleCoordAround(const Coord* centre, Coord* p, double f);

// Angle arithmetic, radians
double NormFi02Pi(double a);
double AddAngle(double a, double b);
double SubAngle(double a, double b);
bool IsReflexTurn(double a, double b);
double ChordAngle(double l, double r);
double SafeArcSin(double x);
double SafeArcCos(double x);
int16_t FiInRange(double f, double b, double e);
double MidAngle(double a, double b);
double MidAngleDir(bool flag, double a, double b);
bool OppositeMidInRange(double a, double b, double c);
