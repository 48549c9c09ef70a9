// The polygon operations and the triangulation over polygons made from
// arbitrary bytes: any coordinates (non-finite ones included), degenerate
// arcs and contours give a result code, never a crash or an endless loop.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "client.h"
#include "modellists.h"
#include "polyops.h"
#include "triangulate.h"

namespace {

std::vector<PolyVertexRec> vertices;
std::vector<PolyArcRec> arcs;
std::vector<PolyVertex3D> vertices3D;

const PolyVertexRec* SW_POLY_CALL Vertex(int32_t i)
{
    return i >= 1 && size_t(i) <= vertices.size() ? &vertices[size_t(i - 1)] : nullptr;
}
const PolyArcRec* SW_POLY_CALL Arc(int32_t i) { return i >= 1 && size_t(i) <= arcs.size() ? &arcs[size_t(i - 1)] : nullptr; }
const PolyVertex3D* Vertex3D(int32_t i)
{
    return i >= 1 && size_t(i) <= vertices3D.size() ? &vertices3D[size_t(i - 1)] : nullptr;
}
int16_t SW_POLY_CALL VertexSink(const PolyVertexRec*, const PolyArcRec*, int32_t* slot)
{
    *slot = 1;
    return 0;
}
int16_t SW_POLY_CALL PolygonSink(const PolyOpRec*) { return 0; }

struct Reader {
    const uint8_t* data;
    size_t size;
    template <typename T> T Get()
    {
        T v{};
        if (size >= sizeof v) {
            std::memcpy(&v, data, sizeof v);
            data += sizeof v;
            size -= sizeof v;
        }
        return v;
    }
};

// A polygon of up to 24 vertices; coordinates are small integers or raw
// doubles by the flag byte.
PolyOpRec Polygon(Reader& r)
{
    PolyOpRec rec = {};
    const int n = 1 + r.Get<uint8_t>() % 24;
    rec.first = int32_t(vertices.size()) + 1;
    BoxType box = {1e300, 1e300, -1e300, -1e300};
    for (int k = 0; k < n; ++k) {
        PolyVertexRec v = {};
        const uint8_t kind = r.Get<uint8_t>();
        if (kind & 0x80) {
            v.pos = {r.Get<double>(), r.Get<double>()};
        } else {
            v.pos = {double(r.Get<int8_t>()) / 4, double(r.Get<int8_t>()) / 4};
        }
        v.flags = uint16_t(kind & (kPolyContourEnd | kPolyArcEdge));
        if (k == n - 1)
            v.flags |= kPolyContourEnd;
        v.invLength = -1.0;
        if (v.flags & kPolyArcEdge) {
            PolyArcRec arc = {};
            arc.flags = uint16_t(kind & 1);
            arc.centre = {double(r.Get<int8_t>()) / 4, double(r.Get<int8_t>()) / 4};
            arc.radius = double(r.Get<uint8_t>()) / 8;
            arcs.push_back(arc);
            v.arcIndex = int32_t(arcs.size());
        }
        box.xMin = std::min(box.xMin, v.pos.x), box.xMax = std::max(box.xMax, v.pos.x);
        box.yMin = std::min(box.yMin, v.pos.y), box.yMax = std::max(box.yMax, v.pos.y);
        vertices.push_back(v);
    }
    rec.last = int32_t(vertices.size());
    rec.box = box;
    rec.flags = r.Get<uint8_t>() & 1;
    return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool bound = BindEnvironmentInterfaces() == 0;
    if (!bound)
        return 0;
    vertices.clear();
    arcs.clear();
    Reader r{data, size};
    const PolyOpRec a = Polygon(r);
    const PolyOpRec b = Polygon(r);
    int16_t relation = 0;
    PolyOpBegin();
    PolySingleOp(&a, Vertex, VertexSink, PolygonSink);
    PolyRelation(&a, Vertex, Arc, &b, Vertex, Arc, &relation);
    PolyUnion(&a, Vertex, Arc, &b, Vertex, Arc, VertexSink, PolygonSink, &relation);
    PolyOpParamsPtr()->reuseOperand = true;
    PolyIntersect(&a, Vertex, Arc, &b, Vertex, Arc, VertexSink, PolygonSink, &relation);
    PolyPointPosition(&b, Vertex, Coord{0.5, 0.5}, false);
    PolyOpParamsPtr()->reuseOperand = false;
    PolyDifference(&a, Vertex, Arc, &b, Vertex, Arc, VertexSink, PolygonSink, &relation);
    PolyOpEnd();
    PolyPointPosition(&a, Vertex, Coord{r.Get<double>(), r.Get<double>()}, false);
    double holes = 0;
    PolyArea(&a, Vertex, &holes);
    vertices3D.clear();
    for (int32_t i = a.first; i <= a.last; ++i)
        vertices3D.push_back({vertices[size_t(i - 1)], double(i % 3)});
    PolyOpRec3D a3 = {a, 0, 2};
    a3.rec.first = 1;
    a3.rec.last = int32_t(vertices3D.size());
    DynArray up = {}, down = {};
    ListInit(&up, 10, int32_t(sizeof(PolyVertex3D)));
    ListInit(&down, 10, int32_t(sizeof(PolyVertex3D)));
    PolyOpRec3D above, below;
    int16_t code = 0;
    PolyPlaneSide(&a3, Vertex3D, 0, 0, 1, 1);
    PolyCutByPlane(&a3, Vertex3D, r.Get<double>(), 0.5, 0, 0.25, &above, &up, &below, &down, &code);
    ListFree(&up);
    ListFree(&down);

    // Both polygons as the contours of one polygon: the outer and a hole.
    std::vector<int32_t> ends = {0, a.last - a.first + 1, b.last - a.first + 1};
    std::vector<Coord> points = {{0, 0}};
    for (int32_t i = a.first; i <= b.last; ++i)
        points.push_back(vertices[size_t(i - 1)].pos);
    double* triangles = nullptr;
    const int32_t n = int32_t(points.size()) - 1;
    const int32_t t = BWEnv_MakePolygon(2, ends.data(), n, points.data(), &triangles);
    if (t > 0) {
        Ptr block = reinterpret_cast<Ptr>(triangles);
        MemDisposePtr(&block);
    }
    CheckPolygonContours(1, ends.data(), n, points.data());
    return 0;
}
