// Polygons for the polygon operations: vertex and arc tables behind the
// sources, sinks that collect the results, and conversions to and from
// Boost.Geometry (arcs become fine chords there).
#pragma once

#include <gtest/gtest.h>

// GCC sees maybe-uninitialized box corners inside Boost's envelope code
// when it inlines it here; the warning is Boost's, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <cmath>
#include <vector>

#include "client.h"
#include "polyops.h"

namespace polytest {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;  // clockwise outer rings
using BMulti = bg::model::multi_polygon<BPolygon>;

struct ArcSpec {
    bool present = false;
    double cx = 0, cy = 0, r = 0;
    bool clockwise = false;
};

struct Pt {
    double x, y;
    ArcSpec arc = {};  // the edge from this vertex
};

inline std::vector<PolyVertexRec>& Vertices()
{
    static std::vector<PolyVertexRec> v;
    return v;
}
inline std::vector<PolyArcRec>& Arcs()
{
    static std::vector<PolyArcRec> a;
    return a;
}

inline const PolyVertexRec* SW_POLY_CALL Vertex(int32_t i)
{
    return i >= 1 && size_t(i) <= Vertices().size() ? &Vertices()[size_t(i - 1)] : nullptr;
}
inline const PolyArcRec* SW_POLY_CALL Arc(int32_t i)
{
    return i >= 1 && size_t(i) <= Arcs().size() ? &Arcs()[size_t(i - 1)] : nullptr;
}

// Adds a polygon: rings[0] the outer contour (counter-clockwise), the rest
// holes (clockwise).
inline PolyOpRec Add(const std::vector<std::vector<Pt>>& rings, uint16_t flags = 0)
{
    PolyOpRec rec = {};
    rec.flags = flags;
    rec.first = int32_t(Vertices().size()) + 1;
    BoxType box = {1e300, 1e300, -1e300, -1e300};
    for (size_t r = 0; r < rings.size(); ++r)
        for (size_t k = 0; k < rings[r].size(); ++k) {
            const Pt& p = rings[r][k];
            PolyVertexRec v = {};
            v.pos = {p.x, p.y};
            v.invLength = -1.0;
            if (k + 1 == rings[r].size())
                v.flags |= kPolyContourEnd;
            if (p.arc.present) {
                PolyArcRec a = {};
                a.flags = p.arc.clockwise ? 1 : 0;
                a.centre = {p.arc.cx, p.arc.cy};
                a.radius = p.arc.r;
                Arcs().push_back(a);
                v.flags |= kPolyArcEdge;
                v.arcIndex = int32_t(Arcs().size());
                if (r == 0) {
                    box.xMin = std::min(box.xMin, p.arc.cx - p.arc.r), box.xMax = std::max(box.xMax, p.arc.cx + p.arc.r);
                    box.yMin = std::min(box.yMin, p.arc.cy - p.arc.r), box.yMax = std::max(box.yMax, p.arc.cy + p.arc.r);
                }
            }
            if (r == 0) {
                box.xMin = std::min(box.xMin, p.x), box.xMax = std::max(box.xMax, p.x);
                box.yMin = std::min(box.yMin, p.y), box.yMax = std::max(box.yMax, p.y);
            }
            Vertices().push_back(v);
        }
    rec.last = int32_t(Vertices().size());
    rec.box = box;
    return rec;
}

inline std::vector<Pt> Rect(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    std::vector<Pt> r = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

// Points along an arc edge from a to b (exclusive of b).
inline void Chords(const Coord& a, const Coord& b, const ArcSpec& arc, std::vector<BPoint>* out)
{
    double s = std::atan2(a.y - arc.cy, a.x - arc.cx), t = std::atan2(b.y - arc.cy, b.x - arc.cx);
    double sweep = arc.clockwise ? s - t : t - s;
    while (sweep <= 0)
        sweep += 2 * M_PI;
    const int n = 256;
    for (int k = 0; k < n; ++k) {
        const double u = s + (arc.clockwise ? -1 : 1) * sweep * k / n;
        out->push_back({arc.cx + arc.r * std::cos(u), arc.cy + arc.r * std::sin(u)});
    }
}

inline std::vector<BPoint> RingPoints(const std::vector<Coord>& pts, const std::vector<ArcSpec>& arcs)
{
    std::vector<BPoint> out;
    for (size_t k = 0; k < pts.size(); ++k) {
        const Coord& a = pts[k];
        const Coord& b = pts[(k + 1) % pts.size()];
        if (arcs[k].present)
            Chords(a, b, arcs[k], &out);
        else
            out.push_back({a.x, a.y});
    }
    return out;
}

// Boost wants clockwise outer rings and closed rings.
inline BPolygon ToBoost(const std::vector<std::vector<Pt>>& rings)
{
    BPolygon poly;
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<Coord> pts;
        std::vector<ArcSpec> arcs;
        for (const Pt& p : rings[r]) {
            pts.push_back({p.x, p.y});
            arcs.push_back(p.arc);
        }
        std::vector<BPoint> ring = RingPoints(pts, arcs);
        if (r == 0) {
            poly.outer().assign(ring.begin(), ring.end());
        } else {
            poly.inners().emplace_back();
            poly.inners().back().assign(ring.begin(), ring.end());
        }
    }
    bg::correct(poly);
    return poly;
}

// The results of an operation, as Boost polygons.
struct Results {
    BMulti polygons;
    int count = 0;
    std::vector<Coord> ring;
    std::vector<ArcSpec> arcs;
    std::vector<std::vector<BPoint>> rings;
    int vertices = 0;
};

inline Results& Out()
{
    static Results r;
    return r;
}

inline int16_t SW_POLY_CALL CollectVertex(const PolyVertexRec* v, const PolyArcRec* arc, int32_t* slot)
{
    Results& r = Out();
    *slot = ++r.vertices;
    r.ring.push_back(v->pos);
    ArcSpec a;
    if (arc && (v->flags & kPolyArcEdge))
        a = {true, arc->centre.x, arc->centre.y, arc->radius, bool(arc->flags & 1)};
    r.arcs.push_back(a);
    if (v->flags & kPolyContourEnd) {
        r.rings.push_back(RingPoints(r.ring, r.arcs));
        r.ring.clear();
        r.arcs.clear();
    }
    return 0;
}

inline int16_t SW_POLY_CALL CollectPolygon(const PolyOpRec*)
{
    Results& r = Out();
    BPolygon p;
    for (size_t k = 0; k < r.rings.size(); ++k) {
        if (k == 0)
            p.outer().assign(r.rings[k].begin(), r.rings[k].end());
        else {
            p.inners().emplace_back();
            p.inners().back().assign(r.rings[k].begin(), r.rings[k].end());
        }
    }
    bg::correct(p);
    r.polygons.push_back(p);
    r.rings.clear();
    ++r.count;
    return 0;
}

inline double Area(const BMulti& m) { return bg::area(m); }

class Polygons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        Vertices().clear();
        Arcs().clear();
        Out() = Results{};
        ASSERT_EQ(PolyOpBegin(), 0);
    }
    void TearDown() override
    {
        PolyOpEnd();
        ReleaseEnvironmentInterfaces();
    }
};

}  // namespace polytest
