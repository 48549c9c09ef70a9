// Polygons in edit form for the tests, and the same polygons for
// Boost.Geometry, the independent oracle (arcs approximated by chords).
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

#include "circles.h"
#include "client.h"
#include "memostore.h"
#include "polygon.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;   // clockwise outer ring, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

// One polygon: contours as closed point lists, arcs by their 1-based edge.
struct TestPoly {
    std::vector<std::vector<Coord>> contours;  // each closed: last == first
    std::vector<PolyArc> arcs;
};

// Edit-form handles that free themselves.
struct EditPoly {
    PolyDesc desc{};
    Handle coords = nullptr;
    Handle pends = nullptr;
    Handle arcs = nullptr;

    explicit EditPoly(const TestPoly& p)
    {
        std::vector<Coord> c{{0, 0}};
        std::vector<int32_t> e{0};
        for (const auto& contour : p.contours) {
            c.insert(c.end(), contour.begin(), contour.end());
            e.push_back(int32_t(c.size()) - 1);
        }
        coords = MemHandleFromBytes(c.data(), int32_t(c.size() * sizeof(Coord)));
        pends = MemHandleFromBytes(e.data(), int32_t(e.size() * sizeof(int32_t)));
        arcs = MemHandleFromBytes(p.arcs.data(), int32_t(p.arcs.size() * sizeof(PolyArc)));
        desc.nCoords = int32_t(c.size()) - 1;
        desc.nSubPolys = int32_t(e.size()) - 1;
        desc.nArcs = int32_t(p.arcs.size());
    }
    ~EditPoly()
    {
        MemDisposeHandle(&coords);
        MemDisposeHandle(&pends);
        MemDisposeHandle(&arcs);
    }
    const Coord* C() const { return HandleData<Coord>(coords); }
    const int32_t* E() const { return HandleData<int32_t>(pends); }
    const PolyArc* A() const { return HandleData<PolyArc>(arcs); }
};

class PolyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        SetCurrentMemoStore(&store);
        ASSERT_TRUE(InitMemoStore());
    }
    void TearDown() override
    {
        MemDisposeHandle(&ContourAreas);
        MemDisposeHandle(&OldToNewVertex);
        MemDisposeHandle(&NewToOldVertex);
        SetCurrentMemoStore(nullptr);
        DisposeMemoStore(&store);
    }
    MemoStore store;
};

inline std::vector<Coord> Ring(std::initializer_list<Coord> pts)
{
    std::vector<Coord> r(pts);
    r.push_back(r.front());
    return r;
}

// The points of contour k's chain, arcs replaced by chords of at most
// 0.5 degrees.
inline std::vector<Coord> Flatten(const Coord* c, const PolyArc* arcs, int32_t nArcs, int32_t first,
                                  int32_t last)
{
    std::vector<Coord> out;
    for (int32_t i = first; i < last; ++i) {
        out.push_back(c[i]);
        int32_t k = PolyEdgeArc(arcs, nArcs, i);
        if (k < 0)
            continue;
        double t = arcs[k].arcAngle;
        Coord centre;
        ArcGetOrigo(&c[i], &c[i + 1], t, &centre);
        int steps = int(std::ceil(std::fabs(t) / (kPi / 360)));
        for (int s = 1; s < steps; ++s) {
            double a = t * s / steps;
            out.push_back(RotCoord(&centre, &c[i], std::sin(a), std::cos(a)));
        }
    }
    out.push_back(c[last]);
    return out;
}

inline BPolygon::ring_type BoostRing(const std::vector<Coord>& pts)
{
    BPolygon::ring_type r;
    for (const Coord& p : pts)
        r.push_back(BPoint(p.x, p.y));
    bg::correct(r);
    return r;
}

// Outer contour and holes of an edit polygon as Boost sees a valid polygon.
inline BPolygon ToBoost(const EditPoly& p)
{
    BPolygon out;
    for (int32_t k = 1; k <= p.desc.nSubPolys; ++k) {
        auto ring = BoostRing(Flatten(p.C(), p.A(), p.desc.nArcs, p.E()[k - 1] + 1, p.E()[k]));
        if (k == 1)
            out.outer() = ring;
        else {
            std::reverse(ring.begin(), ring.end());  // holes run the other way
            out.inners().push_back(ring);
        }
    }
    bg::correct(out);
    return out;
}

// Every contour as a separate ring, for results that may hold several
// outer pieces.
inline BMulti ContoursToBoost(const EditPoly& p)
{
    BMulti result;
    for (int32_t k = 1; k <= p.desc.nSubPolys; ++k) {
        BPolygon piece;
        piece.outer() = BoostRing(Flatten(p.C(), p.A(), p.desc.nArcs, p.E()[k - 1] + 1, p.E()[k]));
        BMulti next;
        // Contours of a regularised polygon do not cross: nested ones are
        // holes, so the region is their symmetric difference.
        bg::sym_difference(result, piece, next);
        result = next;
    }
    return result;
}
