#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/emulation.h"
#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/text.h"
#include "qdmath.h"

// QuickDraw through TBX against plain GDI, side by side in one process: the
// same work drawn into a 1024 x 768 32-bit world and into a DIB section of a
// memory DC.  Before timing, both pictures are drawn from white and compared
// pixel for pixel; a ratio of unequal work would mean nothing.  Each round
// times both sides taking turns (see Paired); the ratio reported is the
// median of the rounds' TBX/GDI ratios.

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// A fixed pseudo-random sequence, the same for both sides.  Both sides
// draw it in one order: each number is taken into a variable of its own,
// never two in the arguments of one call, whose order C++ leaves open.
struct Numbers {
    uint32_t state;
    explicit Numbers(uint32_t seed) : state(seed) {}
    int Next(int below)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(below));
    }
};

struct Targets {
    GWorldPtr world = nullptr;
    HDC gdi = nullptr;
    HBITMAP section = nullptr;
    uint32_t* gdiBits = nullptr;
    GWorldPtr source = nullptr;  // CopyBits source, and its GDI twin
    HDC gdiSource = nullptr;
    HBRUSH fixed = nullptr;  // the GDI side's brush of the rectangles' one colour

    uint32_t* WorldBits() const
    {
        return reinterpret_cast<uint32_t*>(GetPixBaseAddr(GetGWorldPixMap(world)));
    }
};
Targets g;

HDC MemoryDib(int w, int h, uint32_t** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    SelectObject(dc, section);
    *bits = static_cast<uint32_t*>(p);
    return dc;
}

void Clear()
{
    SetGWorld(g.world, nullptr);
    Rect all = {0, 0, kHeight, kWidth};
    RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF}, black = {0, 0, 0};
    RGBBackColor(&white);
    RGBForeColor(&black);
    EraseRect(&all);
    RECT r = {0, 0, kWidth, kHeight};
    FillRect(g.gdi, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GdiFlush();
}

COLORREF Colour(Numbers& n) { return RGB(n.Next(256), n.Next(256), n.Next(256)); }
RGBColor Rgb(COLORREF c)
{
    return RGBColor{UInt16(GetRValue(c) * 0x101), UInt16(GetGValue(c) * 0x101), UInt16(GetBValue(c) * 0x101)};
}

// One workload: the same drawing through TBX and through GDI, `count`
// items from a sequence seeded by `seed`.  Each side draws `items` of them
// at a time, continuing the sequence it is given.
struct Work {
    const char* name;
    uint32_t seed;
    int count;
    void (*tbx)(Numbers& n, int items);
    void (*gdi)(Numbers& n, int items);
};

void TbxLines(Numbers& n, int items)
{
    for (int i = 0; i < items; ++i) {
        SInt16 x0 = SInt16(n.Next(kWidth)), y0 = SInt16(n.Next(kHeight));
        SInt16 x1 = SInt16(x0 + 1 + n.Next(40)), y1 = SInt16(y0 + n.Next(40));
        MMoveTo(x0, y0);
        MLineTo(x1, y1);
    }
}
void GdiLines(Numbers& n, int items)
{
    HGDIOBJ old = SelectObject(g.gdi, GetStockObject(BLACK_PEN));
    for (int i = 0; i < items; ++i) {
        int x0 = n.Next(kWidth), y0 = n.Next(kHeight);
        int x1 = x0 + 1 + n.Next(40), y1 = y0 + n.Next(40);
        MoveToEx(g.gdi, x0, y0, nullptr);
        LineTo(g.gdi, x1, y1);
    }
    SelectObject(g.gdi, old);
}

Rect SomeRect(Numbers& n)
{
    SInt16 l = SInt16(n.Next(kWidth)), t = SInt16(n.Next(kHeight));
    return Rect{t, l, SInt16(t + 1 + n.Next(64)), SInt16(l + 1 + n.Next(64))};
}
const COLORREF kFixed = RGB(40, 90, 160);
void TbxRects(Numbers& n, int items, bool colours)
{
    RGBColor fixed = Rgb(kFixed);
    RGBForeColor(&fixed);
    for (int i = 0; i < items; ++i) {
        if (colours) {
            RGBColor c = Rgb(Colour(n));
            RGBForeColor(&c);
        }
        Rect r = SomeRect(n);
        PaintRect(&r);
    }
}
void GdiRects(Numbers& n, int items, bool colours)
{
    HBRUSH dcBrush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (int i = 0; i < items; ++i) {
        if (colours)
            SetDCBrushColor(g.gdi, Colour(n));
        Rect q = SomeRect(n);
        RECT r = {q.left, q.top, q.right, q.bottom};
        FillRect(g.gdi, &r, colours ? dcBrush : g.fixed);
    }
}

// Ovals of at least 4 pixels each way: smaller ones are drawn as lines.
Rect SomeOval(Numbers& n)
{
    SInt16 l = SInt16(n.Next(kWidth - 64)), t = SInt16(n.Next(kHeight - 64));
    return Rect{t, l, SInt16(t + 4 + n.Next(60)), SInt16(l + 4 + n.Next(60))};
}
void TbxOvals(Numbers& n, int items)
{
    for (int i = 0; i < items; ++i) {
        Rect r = SomeOval(n);
        FrameOval(&r);
    }
}
// The outline TBX draws: the rectangle inset by the 1-pixel pen (nothing
// on the left and top, one pixel on the right and bottom), as a polyline.
void GdiOvals(Numbers& n, int items)
{
    HGDIOBJ old = SelectObject(g.gdi, GetStockObject(BLACK_PEN));
    std::vector<POINT> points;
    for (int i = 0; i < items; ++i) {
        Rect r = SomeOval(n);
        std::vector<double> p = qdmath::ArcOutline(r.top, r.left, r.bottom - 1, r.right - 1, 0, 360);
        points.resize(p.size() / 2);
        for (size_t j = 0; j < points.size(); ++j)
            points[j] = POINT{LONG(std::lround(p[2 * j])), LONG(std::lround(p[2 * j + 1]))};
        Polyline(g.gdi, points.data(), int(points.size()));
    }
    SelectObject(g.gdi, old);
}

const char kText[] = "QuickDraw over GDI 1";  // 20 characters
void TbxStrings(Numbers& n, int items)
{
    for (int i = 0; i < items; ++i) {
        SInt16 x = SInt16(n.Next(kWidth - 100)), y = SInt16(10 + n.Next(kHeight - 20));
        MMoveTo(x, y);
        drawstring(kText);
    }
}
// The port's own font and text settings, taken over by the GDI side.
void GdiStrings(Numbers& n, int items)
{
    HGDIOBJ old = SelectObject(g.gdi, GetCurrentObject(g.world->hDC, OBJ_FONT));
    SetTextAlign(g.gdi, GetTextAlign(g.world->hDC) & ~UINT(TA_UPDATECP));  // TextOutA at (x, y)
    SetBkMode(g.gdi, GetBkMode(g.world->hDC));
    SetBkColor(g.gdi, GetBkColor(g.world->hDC));
    SetTextColor(g.gdi, GetTextColor(g.world->hDC));
    for (int i = 0; i < items; ++i) {
        int x = n.Next(kWidth - 100), y = 10 + n.Next(kHeight - 20);
        TextOutA(g.gdi, x, y, kText, 20);
    }
    SelectObject(g.gdi, old);
}

void TbxCopies(Numbers& n, int items)
{
    Rect s = {0, 0, 256, 256};
    for (int i = 0; i < items; ++i) {
        SInt16 l = SInt16(n.Next(kWidth - 256)), t = SInt16(n.Next(kHeight - 256));
        Rect d = {t, l, SInt16(t + 256), SInt16(l + 256)};
        CopyBits(&g.source->portBits, &g.world->portBits, &s, &d, srcCopy, nullptr);
    }
}
void GdiCopies(Numbers& n, int items)
{
    for (int i = 0; i < items; ++i) {
        int l = n.Next(kWidth - 256), t = n.Next(kHeight - 256);
        BitBlt(g.gdi, l, t, 256, 256, g.gdiSource, 0, 0, SRCCOPY);
    }
}

const std::vector<Work>& Works()
{
    static const std::vector<Work> works = {
        {"Lines", 1, 100000, TbxLines, GdiLines},
        {"FilledRects", 2, 100000, [](Numbers& n, int k) { TbxRects(n, k, false); },
         [](Numbers& n, int k) { GdiRects(n, k, false); }},
        {"FilledRectsColourChange", 2, 100000, [](Numbers& n, int k) { TbxRects(n, k, true); },
         [](Numbers& n, int k) { GdiRects(n, k, true); }},
        {"FramedOvals", 3, 20000, TbxOvals, GdiOvals},
        {"Strings", 4, 20000, TbxStrings, GdiStrings},
        {"CopyBits", 5, 2000, TbxCopies, GdiCopies},
    };
    return works;
}

template <typename Draw>
double Seconds(Draw draw)
{
    auto start = std::chrono::steady_clock::now();
    draw();
    GdiFlush();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Draws the workload on both sides from white; true when the pixels agree.
bool SamePixels(const Work& w, long* differing)
{
    Clear();
    SetGWorld(g.world, nullptr);
    Numbers tbx(w.seed), gdi(w.seed);
    w.tbx(tbx, w.count);
    w.gdi(gdi, w.count);
    GdiFlush();
    const uint32_t* a = g.WorldBits();
    *differing = 0;
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
        if ((a[i] & 0xFFFFFF) != (g.gdiBits[i] & 0xFFFFFF) && (*differing)++ == 0)
            std::fprintf(stderr, "%s: first difference at %zu, %zu: TBX %06X, GDI %06X\n", w.name, i % kWidth,
                         i / kWidth, unsigned(a[i] & 0xFFFFFF), unsigned(g.gdiBits[i] & 0xFFFFFF));
    return *differing == 0;
}

// A round draws the whole workload on each side in slices, the two sides
// taking turns slice by slice (and the first turn alternating), so that
// both meet the same load of a busy machine; its ratio is the TBX time over
// the GDI time of the round.
constexpr int kSlices = 20;

void Paired(benchmark::State& state, const Work& w)
{
    long differing = 0;
    if (!SamePixels(w, &differing)) {
        state.SkipWithError((std::to_string(differing) + " pixels differ between TBX and GDI").c_str());
        return;
    }
    std::vector<double> ratios;
    double tbxTotal = 0, gdiTotal = 0;
    bool tbxFirst = true;
    for (auto _ : state) {
        SetGWorld(g.world, nullptr);
        Numbers tn(w.seed), gn(w.seed);
        double t = 0, d = 0;
        for (int slice = 0; slice < kSlices; ++slice) {
            int items = w.count / kSlices + (slice < w.count % kSlices ? 1 : 0);
            auto tbx = [&] { t += Seconds([&] { w.tbx(tn, items); }); };
            auto gdi = [&] { d += Seconds([&] { w.gdi(gn, items); }); };
            if (tbxFirst) {
                tbx();
                gdi();
            } else {
                gdi();
                tbx();
            }
            tbxFirst = !tbxFirst;
        }
        state.SetIterationTime(t);
        ratios.push_back(t / d);
        tbxTotal += t, gdiTotal += d;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["tbx_ms"] = 1000 * tbxTotal / double(ratios.size());
    state.counters["gdi_ms"] = 1000 * gdiTotal / double(ratios.size());
}

// The emulation's start and end, as a program makes them.
void StartAndEnd(benchmark::State& state)
{
    for (auto _ : state) {
        SInt32 result = 0;
        if (InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result) != 1) {
            state.SkipWithError("the emulation did not start");
            return;
        }
        DestroyTBXEmulation();
    }
}

bool Setup()
{
    if (BindEnvironmentInterfaces() != 0) {
        std::fprintf(stderr, "VNBase is not beside the program\n");
        return false;
    }
    InitGraf(nullptr);
    Rect bounds = {0, 0, kHeight, kWidth}, square = {0, 0, 256, 256};
    if (NewGWorld(&g.world, 32, &bounds, nullptr, nullptr, 0) != 0 ||
        NewGWorld(&g.source, 32, &square, nullptr, nullptr, 0) != 0)
        return false;
    g.gdi = MemoryDib(kWidth, kHeight, &g.gdiBits);
    g.fixed = CreateSolidBrush(kFixed);
    uint32_t* sourceBits = nullptr;
    g.gdiSource = MemoryDib(256, 256, &sourceBits);
    // The copy source: the same gradient in both.
    uint32_t* worldSource = reinterpret_cast<uint32_t*>(GetPixBaseAddr(GetGWorldPixMap(g.source)));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            worldSource[y * 256 + x] = sourceBits[y * 256 + x] = uint32_t(x << 16 | y << 8 | ((x + y) & 0xFF));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!Setup())
        return 1;
    for (const Work& w : Works())
        benchmark::RegisterBenchmark(w.name, [&w](benchmark::State& s) { Paired(s, w); })
            ->UseManualTime()
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EmulationStartAndEnd", StartAndEnd)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
