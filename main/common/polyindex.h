// Uniform grids that let the polygon operations find the few edges or
// points near a place instead of testing all of them; large polygons stay
// near n log n where the plain pairwise tests would be quadratic.
#pragma once

#include <cstdint>
#include <vector>

#include "coords.h"

class EdgeGrid {
public:
    // box of all edges; roughly one cell per edge.
    EdgeGrid(const BoxType& box, int32_t edgeCount);
    void Insert(int32_t edge, const BoxType& edgeBox);
    // Edges whose boxes may meet box, each once, in ascending order.
    void Query(const BoxType& box, std::vector<int32_t>* out);
    // Edges in the cells that the segment from a to b passes, each once,
    // in ascending order.
    void QuerySegment(const Coord& a, const Coord& b, std::vector<int32_t>* out);

private:
    int32_t CellX(double x) const;
    int32_t CellY(double y) const;
    void Collect(int32_t cx, int32_t cy, std::vector<int32_t>* out);
    void Finish(std::vector<int32_t>* out);

    BoxType box_;
    int32_t nx_, ny_;
    double cw_, ch_;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<uint32_t> stamp_;
    uint32_t pass_ = 0;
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
