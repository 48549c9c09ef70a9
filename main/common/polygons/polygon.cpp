#include "polygon.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <algorithm>

#include "circles.h"
#include "intersect2d.h"
#include "memokinds.h"
#include "memostore.h"

Handle ContourAreas = nullptr;
Handle EdgeDirections = nullptr;
Handle OldToNewVertex = nullptr;
Handle NewToOldVertex = nullptr;
Handle VertexDestinations = nullptr;
Handle PieceVertexMaps = nullptr;
Handle OldVertexIds = nullptr;
Handle OldRoofSides = nullptr;

double PolyOpTolerance = 0.0001;

namespace {

// Arc record per edge start (-1: straight), so that lookups stay linear.
std::vector<int32_t> ArcsByEdge(const PolyArc* arcs, int32_t nArcs, int32_t first, int32_t last)
{
    std::vector<int32_t> of(size_t(std::max(last - first + 2, 1)), -1);
    for (int32_t k = 0; arcs && k < nArcs; ++k) {
        int32_t b = arcs[k].begIndex;
        if (b >= first && b <= last && arcs[k].endIndex == b + 1 && of[size_t(b - first)] < 0)
            of[size_t(b - first)] = k;
    }
    return of;
}

constexpr double kFullCircle = 6.2517693806436885;  // 2 pi - pi / 100
const Coord kRayStep{44651.45638547173, -10000.0};

// An arc turned from the quadrant procedure: whether the counterclockwise
// sweep from a to b passes direction q.
bool SweepPasses(double a, double b, double q)
{
    return NormFi02Pi(q - a) <= NormFi02Pi(b - a);
}

void AddArcExtremes(BoxType* box, const Coord& centre, double r, double a, double b, bool full)
{
    for (int k = 0; k < 4; ++k) {
        double q = k * kHalfPi;
        if (full || SweepPasses(a, b, q)) {
            Coord p{centre.x + r * std::cos(q), centre.y + r * std::sin(q)};
            if (k % 2 == 0)
                p.y = centre.y;
            else
                p.x = centre.x;
            BoxAddCoord(box, &p);
        }
    }
}

bool Near(const Coord& a, const Coord& b, double e)
{
    BoxType box = CoordToBox(&a);
    return CoordInBoxEPS(&b, &box, e);
}

}  // namespace

int32_t RayHitWeight(const Coord* c, const PolyArc* arcs, int32_t i, int32_t arc, const Coord& hit,
                     const Coord& dir, double eps)
{
    const bool atBegin = Near(hit, c[i], eps);
    const bool atEnd = Near(hit, c[i + 1], eps);
    if (!atBegin && !atEnd)
        return 2;
    // Through an end point the edge counts only when the rest of it lies on
    // the left of the ray; of two edges meeting there, one counts when the
    // ray passes through the vertex and none or both when it only grazes.
    Coord other = atBegin ? c[i + 1] : c[i];
    if (arc >= 0) {
        Coord centre;
        ArcGetOrigo(&c[i], &c[i + 1], arcs[arc].arcAngle, &centre);
        double half = arcs[arc].arcAngle / 2.0;
        other = RotCoord(&centre, &c[i], std::sin(half), std::cos(half));
    }
    return MulvVectors(dir.x, dir.y, other.x - hit.x, other.y - hit.y) > 0.0 ? 2 : 0;
}

int32_t PolyEdgeArc(const PolyArc* arcs, int32_t nArcs, int32_t v)
{
    if (!arcs)
        return -1;
    for (int32_t i = 0; i < nArcs; ++i)
        if (arcs[i].begIndex == v && arcs[i].endIndex == v + 1)
            return i;
    return -1;
}

void PolyArcBoundBox(BoxType* box, const Coord* begin, const Coord* end, const Coord* centre)
{
    SetBox(box, std::fmin(begin->x, end->x), std::fmin(begin->y, end->y),
           std::fmax(begin->x, end->x), std::fmax(begin->y, end->y));
    AddArcExtremes(box, *centre, DistCPtr(centre, begin), ComputeFiPtr(centre, begin),
                   ComputeFiPtr(centre, end), false);
}

double ContourArea(const Coord* coords, const PolyArc* arcs, int32_t first, int32_t last,
                   int32_t nArcs)
{
    double area = 0.0;
    const std::vector<int32_t> arcOf = ArcsByEdge(arcs, nArcs, first, last);
    for (int32_t a = first; a < last; ++a) {
        const Coord& p = coords[a];
        const Coord& q = coords[a + 1];
        area += (q.y - p.y) * (p.x + q.x) / 2.0;
        int32_t k = arcOf[size_t(a - first)];
        if (k >= 0) {
            double t = arcs[k].arcAngle;
            Coord centre;
            ArcGetOrigo(&p, &q, t, &centre);
            double r = DistCPtr(&centre, &q);
            area += r * r * (t - std::sin(t)) / 2.0;
        }
    }
    return area;
}

int16_t PolyMemoToContours(int32_t memo, ContourHeader* header, Handle vertexHandle,
                           Handle arcHandle)
{
    header->flags = 0;
    header->flags2 = 0;
    header->zero = 0;
    const int32_t firstRecord = MemBytes(vertexHandle) / int32_t(sizeof(ContourVertex));
    header->firstVertex = firstRecord;
    header->lastVertex = firstRecord - 1;
    InitBoundBox(&header->box);

    MemLockGuard lock(CurrentMemoStore()->data);
    const int32_t nCoords = GetMemoNCoords(memo);
    const int32_t nSubPolys = GetMemoNSubPolys(memo);
    const int32_t nArcs = GetMemoNArcs(memo);
    const Coord* c = GetMemoCoords(memo);
    const int32_t* e = GetMemoPends(memo);
    const PolyArc* arcs = GetMemoArcs(memo);
    if (!c || !e || nCoords < 1 || nSubPolys < 1)
        return 0;

    int32_t arcCount = MemBytes(arcHandle) / int32_t(sizeof(ContourArc));
    if (nArcs > 0 && !MemResize(arcHandle, (arcCount + nArcs) * int32_t(sizeof(ContourArc))))
        return kPolyMemFull;

    for (int32_t k = 1; k <= nSubPolys; ++k) {
        const int32_t first = e[k - 1] + 1;
        const int32_t last = e[k];
        const int32_t d = last - first;
        if (first < 1 || last > nCoords || d < 1)
            continue;
        const double area = ContourArea(c, arcs, first, last, nArcs);
        const bool reversed = (k == 1 && area < 0.0) || (k > 1 && area > 0.0);
        const int32_t base = MemBytes(vertexHandle) / int32_t(sizeof(ContourVertex));
        if (!MemResize(vertexHandle, (base + d) * int32_t(sizeof(ContourVertex))))
            return kPolyMemFull;
        for (int32_t j = 0; j < d; ++j) {
            // Records run from the front in the new direction of travel.
            const int32_t p = reversed ? last - 1 - j : first + j;
            ContourVertex v{};
            v.flags = uint16_t((j == 0 && k > 1 ? kContourHoleStart : 0) |
                               (j == d - 1 ? kContourEnd : 0));
            v.x = c[p].x;
            v.y = c[p].y;
            v.tail = -1.0;
            v.arcIndex = 0;
            if (nArcs > 0) {
                int32_t from = reversed ? (p == first ? last - 1 : p - 1) : p;
                int32_t ai = PolyEdgeArc(arcs, nArcs, from);
                const Coord& next = reversed ? c[from] : c[p + 1];
                if (ai >= 0) {
                    double angle = reversed ? -arcs[ai].arcAngle : arcs[ai].arcAngle;
                    bool distinct = !Near(c[p], next, PolyOpTolerance);
                    if (distinct || std::fabs(angle) >= kFullCircle) {
                        ContourArc arc{};
                        ArcGetOrigo(&c[p], &next, angle, &arc.centre);
                        arc.radius = DistCPtr(&arc.centre, &c[p]);
                        arc.beginAngle = ComputeFiPtr(&arc.centre, &c[p]);
                        arc.endAngle = ComputeFiPtr(&arc.centre, &next);
                        arc.flags = angle < 0.0 ? 1 : 0;
                        std::memcpy(*arcHandle + size_t(arcCount) * sizeof(ContourArc), &arc,
                                    sizeof arc);
                        v.flags |= kContourArcEdge;
                        v.arcIndex = arcCount++;
                        if (k == 1) {
                            double a = arc.flags ? arc.endAngle : arc.beginAngle;
                            double b = arc.flags ? arc.beginAngle : arc.endAngle;
                            AddArcExtremes(&header->box, arc.centre, arc.radius, a, b,
                                           std::fabs(angle) >= kFullCircle);
                        }
                    }
                }
            }
            if (k == 1) {
                Coord pt{v.x, v.y};
                BoxAddCoord(&header->box, &pt);
            }
            std::memcpy(*vertexHandle + size_t(base + j) * sizeof(ContourVertex), &v, sizeof v);
        }
        header->lastVertex = base + d - 1;
    }
    // Arcs that turned out degenerate leave no spare records behind.
    MemResize(arcHandle, arcCount * int32_t(sizeof(ContourArc)));
    return 0;
}

int16_t ContourCoordPosition(int32_t first, int32_t last, int32_t nArcs, const Coord* coords,
                             const PolyArc* arcs, Coord point)
{
    const Sector ray{point, Coord{point.x + kRayStep.x, point.y + kRayStep.y}};
    const std::vector<int32_t> arcOf = ArcsByEdge(arcs, nArcs, first, last);
    int32_t c = 0;
    for (int32_t i = first; i < last; ++i) {
        Coord hits[2];
        int n = 0;
        int32_t k = arcOf[size_t(i - first)];
        if (k < 0) {
            Sector edge{coords[i], coords[i + 1]};
            if (XSectors(&edge, &ray, &hits[0]))
                n = 1;
        } else {
            GenArc arc;
            SetGenArc(&arc, coords[i], coords[i + 1], arcs[k].arcAngle);
            int16_t bits = XGenArcSector(&arc, &ray, hits);
            if (bits & 1)
                hits[n++] = hits[0];
            if (bits & 2)
                hits[n++] = hits[1];
        }
        for (int h = 0; h < n; ++h) {
            if (Near(hits[h], point, 1e-6))
                return 2;
            c += RayHitWeight(coords, arcs, i, k, hits[h], kRayStep, 1e-6);
        }
    }
    return int16_t((c / 2) % 2 == 1 ? 1 : 0);
}

void PolyBoundBox(const PolyDesc* desc, const Coord* coords, const PolyArc* arcs, BoxType* box)
{
    const std::vector<int32_t> arcOf = ArcsByEdge(arcs, desc->nArcs, 1, desc->nCoords);
    for (int32_t i = 1; i <= desc->nCoords; ++i) {
        int32_t k = i < desc->nCoords ? arcOf[size_t(i - 1)] : -1;
        if (k < 0) {
            BoxAddCoord(box, &coords[i]);
            continue;
        }
        double t = arcs[k].arcAngle;
        Coord centre;
        ArcGetOrigo(&coords[i], &coords[i + 1], t, &centre);
        BoxType arcBox;
        if (t > 0.0)
            PolyArcBoundBox(&arcBox, &coords[i], &coords[i + 1], &centre);
        else
            PolyArcBoundBox(&arcBox, &coords[i + 1], &coords[i], &centre);
        UnionBox(&arcBox, box);
    }
}

void PolyDropBadArcs(PolyDesc* desc, Handle arcsHandle, const Coord* coords)
{
    PolyArc* arcs = HandleData<PolyArc>(arcsHandle);
    if (!arcs)
        return;
    int32_t n = desc->nArcs;
    for (int32_t i = n - 1; i >= 0; --i) {
        const PolyArc& a = arcs[i];
        bool bad = a.begIndex < 1 || a.begIndex >= desc->nCoords || a.endIndex != a.begIndex + 1;
        if (!bad) {
            Coord centre;
            double t = std::fabs(a.arcAngle);
            bad = !ArcGetOrigo(&coords[a.begIndex], &coords[a.endIndex], a.arcAngle, &centre) ||
                  t < 0.0001 || t > kTwoPi - 0.0001 ||
                  DistCPtr(&coords[a.begIndex], &coords[a.endIndex]) < 0.0001;
        }
        if (bad) {
            std::memmove(&arcs[i], &arcs[i + 1], size_t(n - 1 - i) * sizeof(PolyArc));
            --n;
        }
    }
    if (n != desc->nArcs) {
        desc->nArcs = n;
        MemResize(arcsHandle, n * int32_t(sizeof(PolyArc)));
    }
}

void ContourDropDupPoints(Coord* coords, int32_t contourBase, int32_t* count, PolyArc* arcs,
                          int32_t* nArcs)
{
    for (int32_t i = 2; i <= *count;) {
        const int32_t p = contourBase + i;
        if (!EqualCoordPtr(&coords[p - 1], &coords[p]) || PolyEdgeArc(arcs, *nArcs, p - 1) >= 0) {
            ++i;
            continue;
        }
        std::memmove(&coords[p], &coords[p + 1], size_t(*count - i) * sizeof(Coord));
        --*count;
        for (int32_t k = 0; k < *nArcs; ++k) {
            if (arcs[k].endIndex > p) {
                --arcs[k].begIndex;
                --arcs[k].endIndex;
            }
        }
    }
}

void ArcAngleAfterMove(Coord centre, Coord begin, Coord end, double oldAngle, int32_t arcIndex,
                       double* angleOut)
{
    if (arcIndex == -1)
        return;
    double a = ComputeFiPtr(&centre, &begin);
    double b = ComputeFiPtr(&centre, &end);
    double e = NormFi02Pi(b - a);
    double g = e - kTwoPi;
    if (oldAngle > 0.0)
        *angleOut = std::fabs(e - oldAngle) > kPi ? g : e;
    else
        *angleOut = std::fabs(g - oldAngle) > kPi ? e : g;
}

int CyclicIndex(int i, int n)
{
    if (i <= 0)
        i += n - 1;
    else if (i > n - 1)
        i -= n - 1;
    return i;
}
