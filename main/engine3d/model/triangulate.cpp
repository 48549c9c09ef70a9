#include "triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "client.h"
#include "modellists.h"

namespace {

constexpr int32_t kFree = -99;

struct Chain {
    int32_t state;  // -99 free
    int32_t upper, pending, lower;
};

struct Sweep {
    std::vector<TriPoint> points;  // records 0 .. ; -99 free
    std::vector<Chain> chains;
    int32_t limit = 0;  // bound of every walk
    DynArray out = {};
    bool irregular = false;
    int16_t mode = 1;
    double t = 0, e = 0;
    int32_t used = 0;  // records handed out so far (the loaded points first)
};

Sweep sweep;

TriPoint& P(int32_t i) { return sweep.points[size_t(i)]; }

double Turn(int32_t a, int32_t b, int32_t c)
{
    const TriPoint &A = P(a), &B = P(b), &C = P(c);
    return (B.x - A.x) * (C.y - B.y) - (B.y - A.y) * (C.x - B.x);
}

int32_t NewPoint(const TriPoint& like)
{
    for (int32_t i = sweep.used; i < int32_t(sweep.points.size()); ++i)
        if (sweep.points[size_t(i)].state == kFree) {
            sweep.points[size_t(i)] = like;
            sweep.used = std::max(sweep.used, i + 1);
            return i;
        }
    return -1;
}

void GiveBack(int32_t i) { P(i).state = kFree; }

bool Append(int32_t value)
{
    if (ListAppendBytes(&sweep.out, &value, 1) < 0)
        return false;
    return true;
}

// Writes the triangle (a, b, c): clockwise marks the polygon irregular.
bool Write(int32_t a, int32_t b, int32_t c)
{
    const double turn = Turn(a, b, c);
    if (turn < 0)
        sweep.irregular = true;
    if (turn > 0 && sweep.mode == 1) {
        if (!Append(-3) || !Append(P(a).id) || !Append(P(b).id) || !Append(P(c).id))
            return false;
        --*static_cast<int32_t*>(ListElem(&sweep.out, 1));
    }
    return true;
}

// Writes (a, b, c) and takes b out of its ring.
bool Cut(int32_t a, int32_t b, int32_t c)
{
    if (Turn(a, b, c) != 0 && !Write(a, b, c))
        return false;
    P(a).next = c;
    P(c).prev = a;
    GiveBack(b);
    return true;
}

void Direction(int32_t p, int32_t q)
{
    const double dx = P(q).x - P(p).x;
    if (std::fabs(dx) >= sweep.t) {
        P(p).state = dx > 0 ? 1 : -1;
    } else {
        P(q).x = P(p).x;
        P(p).state = 0;
    }
}

double Slope(int32_t p, int32_t q)
{
    const double dx = P(q).x - P(p).x;
    return std::fabs(dx) < 1e-10 ? 1.0 : (P(q).y - P(p).y) / dx;
}

double LineAt(int32_t p, int32_t q, double x) { return P(p).y + Slope(p, q) * (x - P(p).x); }
double UpperAt(const Chain& k, double x) { return LineAt(k.upper, P(k.upper).next, x); }
double LowerAt(const Chain& k, double x) { return LineAt(P(k.lower).prev, k.lower, x); }

bool Encloses(const Chain& k, double x, double lo, double hi)
{
    return hi < UpperAt(k, x) + sweep.t && lo > LowerAt(k, x) - sweep.t;
}

int32_t FindEnclosing(double x, double lo, double hi, int32_t skip)
{
    for (int32_t c = 0; c < int32_t(sweep.chains.size()); ++c)
        if (c != skip && sweep.chains[size_t(c)].state != kFree && Encloses(sweep.chains[size_t(c)], x, lo, hi))
            return c;
    return -1;
}

int32_t FindBy(int32_t Chain::*end, int32_t point)
{
    for (int32_t c = 0; c < int32_t(sweep.chains.size()); ++c)
        if (sweep.chains[size_t(c)].state != kFree && sweep.chains[size_t(c)].*end == point)
            return c;
    return -1;
}

int32_t NewChain(const Chain& like)
{
    for (int32_t c = 0; c < int32_t(sweep.chains.size()); ++c)
        if (sweep.chains[size_t(c)].state == kFree) {
            sweep.chains[size_t(c)] = like;
            sweep.chains[size_t(c)].state = 0;
            return c;
        }
    return -1;
}

// Opens a chain at p; -1 when refused (p's edge goes left) or no room.
int32_t Open(int32_t p)
{
    if (P(p).state < 0)
        return -1;
    const int32_t lower = P(p).state == 0 ? P(P(p).next).next : P(p).next;
    return NewChain(Chain{0, P(p).prev, p, lower});
}

Chain& K(int32_t c) { return sweep.chains[size_t(c)]; }

bool W1(int32_t k, int32_t n)
{
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t c = P(n).next, d = P(c).next;
        if (c == K(k).pending || d == K(k).lower || c == n || d == n)
            return true;
        if (!Cut(n, c, d))
            return false;
    }
    return true;
}

bool W2(int32_t k, int32_t n)
{
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t c = P(n).prev, d = P(c).prev;
        if (c == K(k).pending || d == K(k).upper || c == n || d == n)
            return true;
        if (!Cut(d, c, n))
            return false;
    }
    return true;
}

bool W3(int32_t k, int32_t n)
{
    int32_t p = K(k).pending;
    K(k).pending = n;
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t q = P(p).next;
        if (q == K(k).lower || p == n || q == n || Turn(n, p, q) < 0 || P(n).next != p)
            return true;
        if (!Cut(n, p, q))
            return false;
        p = q;
    }
    return true;
}

bool W4(int32_t k, int32_t n)
{
    int32_t p = K(k).pending;
    K(k).pending = n;
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t q = P(p).prev;
        if (q == K(k).upper || p == n || q == n || Turn(q, p, n) < 0 || P(n).prev != p)
            return true;
        if (!Cut(q, p, n))
            return false;
        p = q;
    }
    return true;
}

bool Close(int32_t k)
{
    const Chain c = K(k);
    const int32_t u = c.upper, p = c.pending, w = c.lower;
    int32_t f = P(u).next;
    K(k).state = kFree;
    if (f == w)
        return true;
    int32_t g = u;
    if (f == p && u != w) {
        if (!Write(u, p, w))
            return false;
        GiveBack(u);
        g = w;
    }
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t q = P(f).next;
        if (q == g)
            break;
        if (!Write(g, f, q))
            return false;
        GiveBack(f);
        if (q == w)
            break;
        if (q == p && u != w) {
            if (!Write(u, p, w))
                return false;
            GiveBack(u);
            g = w;
        }
        f = q;
    }
    GiveBack(u);
    GiveBack(P(w).prev);
    GiveBack(w);
    return true;
}

// The walks of the merge: a turn below 0 sets the flag before the old
// pending point and ends the walk from it on.
bool MergeWalk(int32_t k, int32_t from, bool backwards, int32_t stopAt, int32_t oldPending)
{
    bool pastPending = false;
    for (int32_t steps = 0; steps < sweep.limit; ++steps) {
        const int32_t c = backwards ? P(from).prev : P(from).next;
        const int32_t d = backwards ? P(c).prev : P(c).next;
        if (d == stopAt || c == from || d == from)
            return true;
        pastPending |= c == oldPending;
        const double turn = backwards ? Turn(d, c, from) : Turn(from, c, d);
        if (turn < 0) {
            if (pastPending)
                return true;
            sweep.irregular = true;
        }
        if (!(backwards ? Cut(d, c, from) : Cut(from, c, d)))
            return false;
    }
    (void)k;
    return true;
}

bool Visit(int32_t g, int32_t b, bool pair, std::vector<int32_t>& order, int32_t* place, int16_t* result)
{
    const int32_t i = P(g).prev, h = P(b).next;
    const int32_t a = P(i).state, l = P(b).state;
    bool rises;
    if (pair) {
        rises = P(g).y < P(b).y;
    } else {
        auto slope = [&](int32_t q) {
            const double dx = std::fabs(P(q).x - P(g).x), dy = P(q).y - P(g).y;
            return dx <= sweep.t ? dy : dy / dx;
        };
        rises = slope(h) > slope(i);
    }
    const double x = P(g).x, lo = std::min(P(g).y, P(b).y), hi = std::max(P(g).y, P(b).y);
    (void)order;
    (void)place;
    if (a < l && !rises) {  // start
        if (FindEnclosing(x, lo, hi, -1) >= 0)
            sweep.irregular = true;
        if (Open(g) < 0)
            sweep.irregular = true;
        return true;
    }
    if (a < l) {  // split
        int32_t k = FindEnclosing(x, lo, hi, -1);
        if (k < 0) {
            sweep.irregular = true;
            k = FindBy(&Chain::state, 0);
            if (k < 0) {
                *result = kModelFailed;
                return false;
            }
        }
        const int32_t o = K(k).pending, after = P(o).next;
        const int32_t o2 = NewPoint(P(o)), g2 = NewPoint(P(g));
        if (o2 < 0 || g2 < 0) {
            *result = kModelFailed;
            return false;
        }
        P(o).next = b;
        P(o).state = 1;
        P(b).prev = o;
        P(i).next = g2;
        P(g2).prev = i;
        P(g2).next = o2;
        P(g2).state = -1;
        P(o2).prev = g2;
        P(o2).next = after;
        P(after).prev = o2;
        Chain copy = K(k);
        copy.upper = i;
        copy.pending = o2;
        const int32_t k2 = NewChain(copy);
        if (k2 < 0) {
            *result = kModelFailed;
            return false;
        }
        K(k).lower = h;
        if (pair) {
            if (!Write(g, b, o))
                return false;
            GiveBack(g);
        }
        return W2(k, b) && W4(k, b) && W1(k2, g2) && W3(k2, g2);
    }
    if (a > l && rises) {  // end
        const int32_t k = FindBy(&Chain::lower, g);
        if (k < 0)
            return true;
        if (FindEnclosing(x, lo, hi, k) >= 0)
            sweep.irregular = true;
        return Close(k);
    }
    if (a > l) {  // merge
        const int32_t ka = FindBy(&Chain::lower, g), kk = FindBy(&Chain::upper, b);
        if (ka < 0 || kk < 0 || ka == kk)
            return true;
        const int32_t pendingA = K(ka).pending, pendingK = K(kk).pending;
        K(ka).pending = g;
        if (!MergeWalk(ka, g, true, K(ka).upper, pendingA) || !MergeWalk(kk, b, false, K(kk).lower, pendingK))
            return false;
        K(ka).lower = K(kk).lower;
        K(kk).state = kFree;
        return true;
    }
    if (a == 1) {  // lower path
        const int32_t k = FindBy(&Chain::lower, g);
        if (k < 0)
            return true;
        if (FindEnclosing(x, lo, hi, k) >= 0)
            sweep.irregular = true;
        K(k).lower = h;
        const int32_t pending = K(k).pending;
        if (!W2(k, g))
            return false;
        int32_t n = g;
        if (pair && rises) {
            if (!Cut(pending, g, b))
                return false;
            n = b;
        }
        if (P(n).y > UpperAt(K(k), P(n).x) + sweep.t)
            sweep.irregular = true;
        return W4(k, n);
    }
    if (a == -1) {  // upper path
        const int32_t k = FindBy(&Chain::upper, b);
        if (k < 0)
            return true;
        if (FindEnclosing(x, lo, hi, k) >= 0)
            sweep.irregular = true;
        K(k).upper = i;
        const int32_t pending = K(k).pending;
        if (!W1(k, b))
            return false;
        int32_t n = b;
        if (pair && rises) {
            if (!Cut(g, b, pending))
                return false;
            n = g;
        }
        if (P(n).y < LowerAt(K(k), P(n).x) - sweep.t)
            sweep.irregular = true;
        return W3(k, n);
    }
    sweep.irregular = true;
    return true;
}

bool Before(int32_t a, int32_t b)
{
    const TriPoint &A = P(a), &B = P(b);
    const bool ra = A.state == kFree, rb = B.state == kFree;
    if (ra != rb)
        return rb;
    if (A.x != B.x)
        return A.x < B.x;
    return A.y > B.y;
}

}  // namespace

int16_t TriPrepare(int32_t n)
{
    TriRelease();
    if (n < 1 || n > (1 << 24))
        return kModelFailed;
    // Room for the copies that splits make: at most one pair per point.
    sweep.points.assign(size_t(3 * n + 4), TriPoint{kFree, 0, 0, 0, 0, 0});
    sweep.chains.assign(size_t(n + 2), Chain{kFree, 0, 0, 0});
    sweep.limit = 3 * n + 4;
    sweep.irregular = false;
    sweep.used = 0;
    if (ListInit(&sweep.out, 30, 4) || ListAppendN(&sweep.out, 1) != 1) {
        TriRelease();
        return kModelFailed;
    }
    return 0;
}

void TriRelease()
{
    sweep.points.clear();
    sweep.chains.clear();
    ListFree(&sweep.out);
}

bool TriIrregular() { return sweep.irregular; }
DynArray* TriOutput() { return &sweep.out; }

void LinkContours(int32_t contours, const int32_t* ends, int32_t n, const Coord* points, double* size,
                  int32_t* ringPoints)
{
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    int32_t k = 0;
    for (int32_t c = 1; c <= contours; ++c) {
        const int32_t first = k;
        for (int32_t i = ends[c - 1] + 1; i <= ends[c] && i <= n; ++i, ++k) {
            sweep.points[size_t(k)] = TriPoint{0, k - 1, k + 1, i, points[i].x, points[i].y};
            lo[0] = std::min(lo[0], points[i].x), hi[0] = std::max(hi[0], points[i].x);
            lo[1] = std::min(lo[1], points[i].y), hi[1] = std::max(hi[1], points[i].y);
        }
        if (k > first) {
            P(first).prev = k - 1;
            P(k - 1).next = first;
        }
    }
    sweep.used = k;
    *ringPoints = k;
    *size = k ? std::max(hi[0] - lo[0], hi[1] - lo[1]) : 0;
}

int16_t OrientContours(int32_t contours, int32_t* ends, Coord* points)
{
    for (int32_t c = 1; c <= contours; ++c) {
        const int32_t first = ends[c - 1] + 1, last = ends[c];
        if (last < first)
            continue;
        double s = (points[first].y + points[last].y) * (points[first].x - points[last].x);
        for (int32_t j = first + 1; j <= last; ++j)
            s += (points[j].y + points[j - 1].y) * (points[j].x - points[j - 1].x);
        if (!(std::fabs(s) >= 1e-10))
            return 4;
        if ((c == 1 && s > 0) || (c > 1 && s <= 0))
            std::reverse(points + first, points + last + 1);
    }
    return 0;
}

int16_t TriangulateContours(int16_t mode, int32_t n, double size)
{
    sweep.mode = mode;
    sweep.t = size * 0.00001;
    sweep.e = size * 1e-10;
    if (!(size >= 1e-10) || !std::isfinite(size) || n < 3 || n > int32_t(sweep.points.size()))
        return kModelFailed;
    // The order below needs comparable coordinates.
    for (int32_t k = 0; k < n; ++k)
        if (P(k).state != kFree && (!std::isfinite(P(k).x) || !std::isfinite(P(k).y)))
            return kModelFailed;
    // 1. Cleaning.
    for (int32_t pass = 0; pass < n; ++pass) {
        bool removed = false;
        for (int32_t k = 0; k < n; ++k) {
            if (P(k).state == kFree)
                continue;
            const int32_t p = P(k).prev, q = P(k).next;
            if (p == q || p == k)
                continue;  // a ring of two points cannot shrink further
            const double d1 = std::hypot(P(q).x - P(k).x, P(q).y - P(k).y);
            const double d0 = std::hypot(P(k).x - P(p).x, P(k).y - P(p).y);
            const double cross = (P(k).x - P(p).x) * (P(q).y - P(k).y) - (P(k).y - P(p).y) * (P(q).x - P(k).x);
            const double sine = d1 * d0 < 1e-10 ? 1.0 : cross / (d1 * d0);
            if (d1 < sweep.t || std::fabs(sine) < 0.001) {
                P(p).next = q;
                P(q).prev = p;
                if (d1 < sweep.t) {
                    P(q).x = P(k).x, P(q).y = P(k).y;
                    P(q).id = P(k).id;
                }
                GiveBack(k);
                Direction(p, q);
                removed = true;
            } else {
                Direction(k, q);
            }
        }
        if (!removed)
            break;
    }
    // 2. Ordering.
    int32_t count = 0;
    for (int32_t k = 0; k < int32_t(sweep.points.size()); ++k)
        if (P(k).state != kFree)
            count = k + 1;
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        order[size_t(k)] = k;
    std::sort(order.begin(), order.end(), Before);
    for (size_t r = 0; r < order.size();) {
        const int32_t first = order[r];
        if (P(first).state == kFree)
            break;
        size_t end = r + 1;
        while (end < order.size() && P(order[end]).state != kFree && P(order[end]).x - P(first).x <= sweep.t)
            ++end;
        if (end - r > 1) {
            const double x = P(first).x;
            for (size_t j = r; j < end; ++j) {
                TriPoint& pt = P(order[j]);
                const TriPoint &prev = P(pt.prev), &next = P(pt.next);
                const bool left = pt.state != 0 ? (prev.state != 0 || prev.y >= pt.y) : !(next.y > pt.y);
                pt.x = left ? x - sweep.e : x + sweep.e;
            }
        }
        r = end;
    }
    for (int32_t k : order) {
        TriPoint& pt = P(k);
        if (pt.state == kFree || pt.x < P(pt.next).x)
            continue;
        if (P(pt.prev).state == 1 && pt.state == -1)
            pt.x -= sweep.e;
        else if (P(pt.prev).state == -1 && pt.state == 1)
            pt.x += sweep.e;
    }
    std::sort(order.begin(), order.end(), Before);
    // 3. Convexity.
    int32_t alive = 0, concave = 0;
    for (int32_t k : order) {
        if (P(k).state == kFree)
            break;
        ++alive;
        if (Turn(P(k).prev, k, P(k).next) < 0)
            ++concave;
    }
    if (alive < 3)
        return kModelFailed;
    if (concave >= alive - 2)
        sweep.irregular = true;
    if (mode == 1 && concave == 0) {
        // One ring: its points in the order of the ring.
        const int32_t start = order[0];
        if (!Append(-alive))
            return kModelFailed;
        int32_t k = start;
        for (int32_t i = 0; i < alive; ++i, k = P(k).next)
            if (!Append(P(k).id))
                return kModelFailed;
        *static_cast<int32_t*>(ListElem(&sweep.out, 1)) = -1;
        return kTriConvex;
    }
    // 4. Sweep.
    int32_t place = 0;
    const int32_t places = alive;
    int16_t result = kTriComplete;
    if (P(order[0]).state == 0) {
        const auto it = std::find(order.begin(), order.end(), P(order[0]).next);
        if (it != order.end())
            std::rotate(order.begin() + 1, it, it + 1);
    }
    const bool vertical = P(order[0]).state == 0;
    if (Open(order[0]) < 0)
        return kModelFailed;
    place = vertical ? 2 : 1;
    bool early = false;
    while (place < places) {
        const int32_t p = order[size_t(place)];
        if (P(p).state == kFree) {
            early = true;
            break;
        }
        int32_t g = p, b = p;
        bool pair = false;
        if (P(p).state == 0) {
            b = P(p).next;
            pair = true;
        } else if (P(P(p).prev).state == 0) {
            g = P(p).prev;
            pair = true;
        }
        int32_t advance = 1;
        if (pair) {
            const int32_t other = g == p ? b : g;
            const auto it = std::find(order.begin() + place + 1, order.end(), other);
            if (it == order.end()) {
                sweep.irregular = true;
            } else {
                std::rotate(order.begin() + place + 1, it, it + 1);
                advance = 2;
            }
        }
        const bool wasIrregular = sweep.irregular;
        if (!Visit(g, b, pair, order, &place, &result))
            return result == kTriComplete ? kModelFailed : result;
        place += advance;
        if (mode == 0 && sweep.irregular && !wasIrregular) {
            early = true;
            break;
        }
        if (mode == 0 && sweep.irregular) {
            early = true;
            break;
        }
    }
    if (early)
        for (int32_t k : order)
            if (P(k).state != kFree && k < count) {
                sweep.irregular = true;
                return kModelFailed;
            }
    return kTriComplete;
}

int16_t CheckPolygonContours(int32_t contours, int32_t* ends, int32_t n, Coord* points)
{
    if (contours < 1 || n < 3 || !ends || !points)
        return kModelFailed;
    OrientContours(contours, ends, points);
    if (TriPrepare(n + 2))
        return kModelFailed;
    double size = 0;
    int32_t ring = 0;
    LinkContours(contours, ends, n, points, &size, &ring);
    const int16_t r = TriangulateContours(0, ring, size);
    const bool bad = sweep.irregular || r < 0;
    TriRelease();
    return bad ? kModelFailed : int16_t(0);
}

int32_t CountTriangles()
{
    const DynArray& out = sweep.out;
    int32_t triangles = 0;
    for (int32_t i = 2; i <= out.count;) {
        const int32_t k = -*static_cast<int32_t*>(ListElem(&out, i));
        if (k < 3 || i + k > out.count)
            break;
        triangles += k - 2;
        i += k + 1;
    }
    return triangles;
}

void ExpandTriangles(double* triangles, const Coord* points, int32_t count)
{
    const DynArray& out = sweep.out;
    int32_t written = 0;
    for (int32_t i = 2; i <= out.count && written < count;) {
        const int32_t k = -*static_cast<int32_t*>(ListElem(&out, i));
        if (k < 3 || i + k > out.count)
            break;
        const int32_t* ids = static_cast<int32_t*>(ListElem(&out, i + 1));
        for (int32_t j = 1; j + 1 < k && written < count; ++j, ++written) {
            const int32_t corner[3] = {ids[0], ids[j], ids[j + 1]};
            for (int c = 0; c < 3; ++c) {
                triangles[6 * written + 2 * c] = points[corner[c]].x;
                triangles[6 * written + 2 * c + 1] = points[corner[c]].y;
            }
        }
        i += k + 1;
    }
}

int32_t SW_ENGINE_CALL BWEnv_MakePolygon(int32_t contours, const int32_t* ends, int32_t n, const Coord* points,
                                         double** triangles)
{
    if (triangles)
        *triangles = nullptr;
    if (contours <= 0 || n <= 2 || !ends || !points || !triangles || ends[0] != 0)
        return kModelFailed;
    // The contours must lie within the points given.
    for (int32_t c = 1; c <= contours; ++c)
        if (ends[c] < ends[c - 1] || ends[c] > n)
            return kModelFailed;
    for (int32_t i = 1; i <= n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return kModelFailed;
    std::vector<int32_t> endCopy(ends, ends + contours + 1);
    std::vector<Coord> pointCopy(points, points + n + 1);
    OrientContours(contours, endCopy.data(), pointCopy.data());
    if (TriPrepare(n + 2))
        return kModelFailed;
    double size = 0;
    int32_t ring = 0;
    LinkContours(contours, endCopy.data(), n, pointCopy.data(), &size, &ring);
    const int16_t r = TriangulateContours(1, ring, size);
    int32_t count = 0;
    if (!sweep.irregular && r >= 0) {
        count = CountTriangles();
        if (count >= 1) {
            *triangles = reinterpret_cast<double*>(MemNewPtr(int32_t(std::min<int64_t>(int64_t(48) * count, INT32_MAX))));
            if (!*triangles)
                count = kModelFailed;
            else
                ExpandTriangles(*triangles, pointCopy.data(), count);
        }
    } else {
        count = kModelFailed;
    }
    TriRelease();
    return count;
}
