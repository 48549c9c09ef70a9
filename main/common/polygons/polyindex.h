// Indexes that let the polygon operations find the few edges or points near
// a place instead of testing all of them; large polygons stay near n log n
// where the plain pairwise tests would be quadratic.
#pragma once

#include <cstdint>
#include <vector>

#include "coords.h"

// Edges in a bounding-volume tree: boxes are added, then queries find the
// edges whose boxes meet a box or a segment in about log n steps plus the
// edges found, however unevenly the edges are spread.
class EdgeIndex {
public:
    EdgeIndex(const BoxType& box, int32_t edgeCount);
    void Insert(int32_t edge, const BoxType& edgeBox);
    // Edges whose boxes may meet box, each once, in ascending order.
    void Query(const BoxType& box, std::vector<int32_t>* out);
    // Edges whose boxes the segment from a to b meets, ascending.
    void QuerySegment(const Coord& a, const Coord& b, std::vector<int32_t>* out);

private:
    struct Node {
        BoxType box;
        int32_t first, count;  // leaf: range of order_; inner: count = -1
        int32_t left, right;
    };
    void Build();
    int32_t BuildRange(int32_t first, int32_t count);

    std::vector<int32_t> ids_;
    std::vector<BoxType> boxes_;
    std::vector<int32_t> order_;
    std::vector<Node> nodes_;
    bool built_ = false;
};

class PointGrid {
public:
    // points[first .. last], with cells of side h (larger than any query eps).
    PointGrid(const Coord* points, int32_t first, int32_t last, double h);
    // Indices whose point lies in the box of c widened by eps, ascending.
    void Query(const Coord& c, double eps, std::vector<int32_t>* out) const;

private:
    static int64_t Key(int64_t cx, int64_t cy);
    const Coord* points_;
    double h_;
    std::vector<std::pair<int64_t, int32_t>> sorted_;  // (cell key, index)
};
