// General arcs: circular or elliptic arcs and full circles or ellipses.
#pragma once

#include "coords.h"

// A circle; the first two fields of GenArc and of ArcElemGeom. Build one by
// copying these two fields (ArcCircle) rather than by casting the record.
struct Circle {
    Coord origC;
    double radius;
};
static_assert(sizeof(Circle) == 24 && offsetof(Circle, radius) == 16);

// The standalone arc record, shared with the 3D engine and add-ons.
struct GenArc {
    Coord origC;
    double radius;    // of an ellipse, the semi-axis along the main axis
    double axisAng;   // direction of the main axis; 0 for circular arcs
    double ratio;     // main semi-axis / other semi-axis; 1 for circular arcs
    // The angles of begC and endC, in circle space for an ellipse; the arc
    // runs between them counter-clockwise, or clockwise when reflected,
    // circular or elliptic alike.
    double begAng;
    double endAng;
    Coord begC;
    Coord endC;
    uint8_t elliptical;
    uint8_t reflected;  // runs clockwise from begC to endC
    uint8_t full;       // full circle or ellipse
    uint8_t spare;
    uint8_t pad[4];
};
static_assert(sizeof(GenArc) == 96);
static_assert(offsetof(GenArc, radius) == 16 && offsetof(GenArc, axisAng) == 24 &&
              offsetof(GenArc, ratio) == 32 && offsetof(GenArc, begAng) == 40 &&
              offsetof(GenArc, endAng) == 48 && offsetof(GenArc, begC) == 56 &&
              offsetof(GenArc, endC) == 72 && offsetof(GenArc, elliptical) == 88 &&
              offsetof(GenArc, reflected) == 89 && offsetof(GenArc, full) == 90);

// The geometry of the arc and circle element records ('ARC_', 'CIRC'),
// stored from byte kArcElemGeomOffset of the 240-byte record. The element
// record embeds it there; the arc operations take this part. Its fields
// mean what those of GenArc do.
struct ArcElemGeom {
    Coord origC;
    double radius;
    double axisAng;
    double ratio;
    double begAng;
    double endAng;
    Coord begC;
    Coord endC;
    int32_t arrowLink;  // not used by the geometry
    uint8_t elliptical;
    uint8_t reflected;
    uint8_t full;
    uint8_t spare;
};
inline constexpr int32_t kArcElemGeomOffset = 96;
static_assert(sizeof(ArcElemGeom) == 96);
static_assert(offsetof(ArcElemGeom, radius) == 112 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, axisAng) == 120 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, ratio) == 128 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, begAng) == 136 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, endAng) == 144 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, begC) == 152 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, endC) == 168 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, arrowLink) == 184 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, elliptical) == 188 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, reflected) == 189 - kArcElemGeomOffset &&
              offsetof(ArcElemGeom, full) == 190 - kArcElemGeomOffset);

inline Circle ArcCircle(const GenArc* arc) { return Circle{arc->origC, arc->radius}; }
inline Circle ArcCircle(const ArcElemGeom* arc) { return Circle{arc->origC, arc->radius}; }

void EllipseToCircleCoord(const ArcElemGeom* arc, Coord* p);
bool IsCoordOnGenArc(const ArcElemGeom* arc, const Coord* p, double eps);
bool CoordOnGenArc(const ArcElemGeom* arc, const Coord* p);
double ArcRelAngle(const ArcElemGeom* arc, double a);
void ScaleAcrossAxis(const Coord* a, const Coord* b, Coord* p, double k);
void RescaleArcEllipse(ArcElemGeom* arc, double k);

