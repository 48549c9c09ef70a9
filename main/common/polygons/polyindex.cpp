#include "polyindex.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLeafSize = 4;

bool BoxesMeet(const BoxType& a, const BoxType& b)
{
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

// Whether the segment from a along d (t in 0..1) meets box b.
bool SegmentMeets(const Coord& a, const Coord& d, const BoxType& b)
{
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-d.x, d.x, -d.y, d.y};
    const double q[4] = {a.x - b.xMin, b.xMax - a.x, a.y - b.yMin, b.yMax - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace

EdgeIndex::EdgeIndex(const BoxType&, int32_t edgeCount)
{
    ids_.reserve(size_t(std::max(edgeCount, 0)));
    boxes_.reserve(size_t(std::max(edgeCount, 0)));
}

void EdgeIndex::Insert(int32_t edge, const BoxType& b)
{
    ids_.push_back(edge);
    boxes_.push_back(b);
    built_ = false;
}

int32_t EdgeIndex::BuildRange(int32_t first, int32_t count)
{
    Node node{};
    InitBoundBox(&node.box);
    for (int32_t k = first; k < first + count; ++k)
        UnionBox(&boxes_[size_t(order_[size_t(k)])], &node.box);
    const int32_t at = int32_t(nodes_.size());
    nodes_.push_back(node);
    if (count <= kLeafSize) {
        nodes_[size_t(at)].first = first;
        nodes_[size_t(at)].count = count;
        return at;
    }
    // Split at the median of the box centres along the longer side.
    const bool alongX = node.box.xMax - node.box.xMin >= node.box.yMax - node.box.yMin;
    auto centre = [&](int32_t k) {
        const BoxType& b = boxes_[size_t(k)];
        return alongX ? b.xMin + b.xMax : b.yMin + b.yMax;
    };
    const int32_t half = count / 2;
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](int32_t x, int32_t y) { return centre(x) < centre(y); });
    const int32_t left = BuildRange(first, half);
    const int32_t right = BuildRange(first + half, count - half);
    nodes_[size_t(at)].count = -1;
    nodes_[size_t(at)].left = left;
    nodes_[size_t(at)].right = right;
    return at;
}

void EdgeIndex::Build()
{
    order_.resize(ids_.size());
    for (size_t k = 0; k < order_.size(); ++k)
        order_[k] = int32_t(k);
    nodes_.clear();
    nodes_.reserve(2 * ids_.size() / kLeafSize + 2);
    if (!ids_.empty())
        BuildRange(0, int32_t(ids_.size()));
    built_ = true;
}

void EdgeIndex::Query(const BoxType& box, std::vector<int32_t>* out)
{
    out->clear();
    if (!built_)
        Build();
    if (nodes_.empty())
        return;
    int32_t stack[128];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = nodes_[size_t(stack[--depth])];
        if (!BoxesMeet(n.box, box))
            continue;
        if (n.count >= 0) {
            for (int32_t k = n.first; k < n.first + n.count; ++k)
                if (BoxesMeet(boxes_[size_t(order_[size_t(k)])], box))
                    out->push_back(ids_[size_t(order_[size_t(k)])]);
        } else {
            stack[depth++] = n.left;
            stack[depth++] = n.right;
        }
    }
    std::sort(out->begin(), out->end());
}

void EdgeIndex::QuerySegment(const Coord& a, const Coord& b, std::vector<int32_t>* out)
{
    out->clear();
    if (!built_)
        Build();
    if (nodes_.empty())
        return;
    const Coord d{b.x - a.x, b.y - a.y};
    int32_t stack[128];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = nodes_[size_t(stack[--depth])];
        if (!SegmentMeets(a, d, n.box))
            continue;
        if (n.count >= 0) {
            for (int32_t k = n.first; k < n.first + n.count; ++k)
                if (SegmentMeets(a, d, boxes_[size_t(order_[size_t(k)])]))
                    out->push_back(ids_[size_t(order_[size_t(k)])]);
        } else {
            stack[depth++] = n.left;
            stack[depth++] = n.right;
        }
    }
    std::sort(out->begin(), out->end());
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
