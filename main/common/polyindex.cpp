#include "polyindex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMaxCellsPerSide = 4096;

}  // namespace

EdgeGrid::EdgeGrid(const BoxType& box, int32_t edgeCount) : box_(box)
{
    double w = std::max(box.xMax - box.xMin, 1e-9);
    double h = std::max(box.yMax - box.yMin, 1e-9);
    double side = std::sqrt(std::max<double>(edgeCount, 1));
    // Cells about square, about one per edge.
    double aspect = w / h;
    nx_ = int32_t(std::clamp(side * std::sqrt(aspect), 1.0, double(kMaxCellsPerSide)));
    ny_ = int32_t(std::clamp(side / std::sqrt(aspect), 1.0, double(kMaxCellsPerSide)));
    cw_ = w / nx_;
    ch_ = h / ny_;
    cells_.resize(size_t(nx_) * size_t(ny_));
}

int32_t EdgeGrid::CellX(double x) const
{
    double c = std::floor((x - box_.xMin) / cw_);
    return int32_t(std::clamp(c, 0.0, double(nx_ - 1)));
}

int32_t EdgeGrid::CellY(double y) const
{
    double c = std::floor((y - box_.yMin) / ch_);
    return int32_t(std::clamp(c, 0.0, double(ny_ - 1)));
}

void EdgeGrid::Insert(int32_t edge, const BoxType& b)
{
    if (size_t(edge) >= stamp_.size())
        stamp_.resize(size_t(edge) + 1, 0);
    for (int32_t y = CellY(b.yMin); y <= CellY(b.yMax); ++y)
        for (int32_t x = CellX(b.xMin); x <= CellX(b.xMax); ++x)
            cells_[size_t(y) * size_t(nx_) + size_t(x)].push_back(edge);
}

void EdgeGrid::Collect(int32_t cx, int32_t cy, std::vector<int32_t>* out)
{
    for (int32_t e : cells_[size_t(cy) * size_t(nx_) + size_t(cx)]) {
        if (stamp_[size_t(e)] != pass_) {
            stamp_[size_t(e)] = pass_;
            out->push_back(e);
        }
    }
}

void EdgeGrid::Finish(std::vector<int32_t>* out) { std::sort(out->begin(), out->end()); }

void EdgeGrid::Query(const BoxType& b, std::vector<int32_t>* out)
{
    out->clear();
    ++pass_;
    for (int32_t y = CellY(b.yMin); y <= CellY(b.yMax); ++y)
        for (int32_t x = CellX(b.xMin); x <= CellX(b.xMax); ++x)
            Collect(x, y, out);
    Finish(out);
}

void EdgeGrid::QuerySegment(const Coord& a, const Coord& b, std::vector<int32_t>* out)
{
    out->clear();
    ++pass_;
    // Walk the cells the segment crosses (clamped to the grid), widened by
    // one cell on each side so that edges touching the walked cells' borders
    // are never missed through rounding.
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx / cw_, dy / ch_);
    int32_t steps = int32_t(std::min(std::ceil(len * 2.0) + 1.0, double(4 * (nx_ + ny_) + 2)));
    int32_t lastX = -2, lastY = -2;
    for (int32_t s = 0; s <= steps; ++s) {
        double t = steps ? double(s) / steps : 0.0;
        int32_t cx = CellX(a.x + dx * t), cy = CellY(a.y + dy * t);
        if (cx == lastX && cy == lastY)
            continue;
        lastX = cx;
        lastY = cy;
        for (int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, ny_ - 1); ++y)
            for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, nx_ - 1); ++x)
                Collect(x, y, out);
    }
    Finish(out);
}

PointGrid::PointGrid(const Coord* points, int32_t first, int32_t last, double h)
    : points_(points), h_(h)
{
    sorted_.reserve(size_t(std::max(last - first + 1, 0)));
    for (int32_t i = first; i <= last; ++i)
        sorted_.push_back({Key(int64_t(std::floor(points[i].x / h)), int64_t(std::floor(points[i].y / h))), i});
    std::sort(sorted_.begin(), sorted_.end());
}

int64_t PointGrid::Key(int64_t cx, int64_t cy)
{
    return (cx << 32) ^ (cy & 0xFFFFFFFF);
}

void PointGrid::Query(const Coord& c, double eps, std::vector<int32_t>* out) const
{
    out->clear();
    int64_t x0 = int64_t(std::floor((c.x - eps) / h_)), x1 = int64_t(std::floor((c.x + eps) / h_));
    int64_t y0 = int64_t(std::floor((c.y - eps) / h_)), y1 = int64_t(std::floor((c.y + eps) / h_));
    for (int64_t x = x0; x <= x1; ++x) {
        for (int64_t y = y0; y <= y1; ++y) {
            auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(Key(x, y), INT32_MIN));
            for (; it != sorted_.end() && it->first == Key(x, y); ++it) {
                const Coord& p = points_[it->second];
                if (std::fabs(p.x - c.x) <= eps && std::fabs(p.y - c.y) <= eps)
                    out->push_back(it->second);
            }
        }
    }
    std::sort(out->begin(), out->end());
}
