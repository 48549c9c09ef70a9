// A started 3D engine for one test, with in-memory file services, and a
// builder of prisms (extruded polygons, optionally with a hole) through
// the model building operations.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "client.h"
#include "memfiles.h"
#include "modelbuild.h"
#include "modelstorage.h"
#include "modeltable.h"

namespace modeltest {

struct Pt {
    double x, y;
};

// Appends a closed prism over outer (counter-clockwise) from z0 to z1,
// with a through hole over hole (counter-clockwise) when given.  The body's
// index, or the failing append's result.
inline int32_t BuildPrism(const std::vector<Pt>& outer, const std::vector<Pt>& hole, double z0, double z1,
                          int16_t kind = 13, int16_t pen = 1)
{
    const int32_t n = int32_t(outer.size()), m = int32_t(hole.size());
    BodyBuildRec r = {};
    r.mode = 1;
    SetBuildMode(1);
    InitBodyRec(&r);
    r.kind = kind;
    r.pen = pen;
    if (ReserveBodyRoom(2 * (n + m), 2 + n + m, 3 * (n + m), 4 * (n + m) + 2 * n + 2 * m + 2, 2 + n + m))
        return kModelFailed;
    auto vert = [&](double x, double y, double z) {
        const int32_t v = AddVert(x, y, z);
        if (r.fvert == 0)
            r.fvert = v;
        r.lvert = v;
    };
    for (double z : {z0, z1})
        for (const Pt& p : outer)
            vert(p.x, p.y, z);
    for (double z : {z0, z1})
        for (const Pt& p : hole)
            vert(p.x, p.y, z);
    auto vect = [&](double x, double y, double z) {
        const int32_t v = AddVect(x, y, z);
        if (r.fvect == 0)
            r.fvect = v;
        r.lvect = v;
    };
    vect(0, 0, -1);
    vect(0, 0, 1);
    for (int32_t i = 0; i < n; ++i) {
        const Pt a = outer[size_t(i)], b = outer[size_t((i + 1) % n)];
        vect(b.y - a.y, a.x - b.x, 0);
    }
    for (int32_t j = 0; j < m; ++j) {
        const Pt a = hole[size_t(j)], b = hole[size_t((j + 1) % m)];
        vect(a.y - b.y, b.x - a.x, 0);
    }
    // Edge numbers (1-based within the body) and polygons (0-based).
    auto eb = [&](int32_t i) { return i % n + 1; };
    auto et = [&](int32_t i) { return n + i % n + 1; };
    auto ev = [&](int32_t i) { return 2 * n + i % n + 1; };
    auto hb = [&](int32_t j) { return 3 * n + j % m + 1; };
    auto ht = [&](int32_t j) { return 3 * n + m + j % m + 1; };
    auto hv = [&](int32_t j) { return 3 * n + 2 * m + j % m + 1; };
    auto edge = [&](int32_t v1, int32_t v2, int32_t p1, int32_t p2) {
        const int32_t e = AddEdge(pen, v1, v2, p1, p2, 0);
        if (r.fedge == 0)
            r.fedge = e;
        r.ledge = e;
    };
    for (int32_t i = 0; i < n; ++i)
        edge(i, (i + 1) % n, 2 + i, 0);
    for (int32_t i = 0; i < n; ++i)
        edge(n + i, n + (i + 1) % n, 1, 2 + i);
    for (int32_t i = 0; i < n; ++i)
        edge(i, n + i, 2 + i, 2 + (i + n - 1) % n);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + j, 2 * n + (j + 1) % m, 0, 2 + n + j);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + m + j, 2 * n + m + (j + 1) % m, 2 + n + j, 1);
    for (int32_t j = 0; j < m; ++j)
        edge(2 * n + j, 2 * n + m + j, 2 + n + j, 2 + n + (j + m - 1) % m);
    auto pgon = [&](int32_t ivect, std::vector<int32_t> entries) {
        const uint32_t status = std::find(entries.begin(), entries.end(), 0) != entries.end() ? kPgonHasHole : 0;
        AddPgonEdges(1, 0, ivect, int32_t(entries.size()), entries.data(), status, &r.fpedg, &r.lpedg, &r.fpgon,
                     &r.lpgon);
    };
    std::vector<int32_t> bottom, top;
    for (int32_t i = n - 1; i >= 0; --i)
        bottom.push_back(-eb(i));
    for (int32_t i = 0; i < n; ++i)
        top.push_back(et(i));
    if (m > 0) {
        bottom.push_back(0);
        top.push_back(0);
        for (int32_t j = 0; j < m; ++j)
            bottom.push_back(hb(j));
        for (int32_t j = m - 1; j >= 0; --j)
            top.push_back(-ht(j));
    }
    pgon(1, bottom);
    pgon(2, top);
    for (int32_t i = 0; i < n; ++i)
        pgon(3 + i, {eb(i), ev(i + 1), -et(i), -ev(i)});
    for (int32_t j = 0; j < m; ++j)
        pgon(3 + n + j, {-hb(j), hv(j), ht(j), -hv(j + 1)});
    return StoreBody(&r, nullptr);
}

inline std::vector<Pt> Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The engine started with model 0 current; paged models store their
// arrays in in-memory swap files.
class Engine : public ::testing::Test {
protected:
    void SetUp() override { Start(true); }
    void Start(bool inMemory)
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        memfiles::Install();
        ASSERT_EQ(Init3DEngine(nullptr, nullptr, inMemory), 0);
    }
    void TearDown() override
    {
        Exit3DEngine();
        SetModelStoreModes(true, false);
        SetVMFiles(nullptr);
        ReleaseEnvironmentInterfaces();
    }
};

}  // namespace modeltest
