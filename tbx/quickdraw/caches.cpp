#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "include/emulation.h"
#include "include/text.h"
#include "quickdraw/qdinternal.h"

// Process-wide caches of pens, brushes and fonts shared by all ports.  Each
// entry counts the DCs that have its object selected; unused objects stay
// for re-use until room is needed or the cache is compacted.

namespace {

constexpr int kStep = 20;

struct PenKey {
    COLORREF colour;
    int width;
    bool operator==(const PenKey&) const = default;
};
struct PatternKey {
    Pattern pat;
    bool operator==(const PatternKey& o) const { return std::memcmp(pat.pat, o.pat.pat, 8) == 0; }
};
struct FontKey {
    SInt16 size;
    UInt8 face;
    SInt16 font;
    double angle;
    bool operator==(const FontKey&) const = default;
};

template <typename Key>
class Cache {
public:
    struct Entry {
        HGDIOBJ object;
        SInt32 uses;
        Key key;
    };

    int find(const Key& key) const
    {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].object && entries_[i].key == key)
                return int(i);
        return -1;
    }
    int findObject(HGDIOBJ object) const
    {
        for (size_t i = 0; object && i < entries_.size(); ++i)
            if (entries_[i].object == object)
                return int(i);
        return -1;
    }
    Entry& at(int i) { return entries_[size_t(i)]; }
    // One more use of a cached object; false when it is not cached.
    bool retain(HGDIOBJ object)
    {
        int i = findObject(object);
        if (i >= 0)
            ++entries_[size_t(i)].uses;
        return i >= 0;
    }

    // A full cache reuses the last unused entry, else grows.
    void insert(HGDIOBJ object, SInt32 uses, const Key& key)
    {
        if (int(entries_.size()) < capacity_) {
            entries_.push_back({object, uses, key});
            return;
        }
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].uses == 0) {
                DeleteObject(entries_[i].object);
                entries_[i] = {object, uses, key};
                return;
            }
        }
        capacity_ += kStep;
        entries_.push_back({object, uses, key});
    }

    // One use less; true when the caller should compact.  `found` tells
    // whether the object belongs to this cache.
    bool release(HGDIOBJ object, bool* found)
    {
        int i = findObject(object);
        *found = i >= 0;
        if (i < 0)
            return false;
        Entry e = entries_[size_t(i)];
        // Never below 0: an object still selected somewhere must not look
        // free once it is counted again.
        if (e.uses > 0)
            --e.uses;
        entries_[size_t(i)] = e;
        if (e.uses == 0 && i > 0) {
            entries_.erase(entries_.begin() + i);
            entries_.insert(entries_.begin(), e);
        }
        return capacity_ > 3 * kStep;
    }

    void compact()
    {
        std::vector<Entry> kept;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (i >= 2 && entries_[i].uses == 0)
                DeleteObject(entries_[i].object);
            else
                kept.push_back(entries_[i]);
        }
        entries_.swap(kept);
        if (capacity_ - int(entries_.size()) > kStep + 3)
            capacity_ -= kStep;
    }

    void clear()
    {
        for (Entry& e : entries_)
            DeleteObject(e.object);
        entries_.clear();
        capacity_ = kStep;
    }

    int count() const { return int(entries_.size()); }
    int capacity() const { return capacity_; }

private:
    std::vector<Entry> entries_;
    int capacity_ = kStep;
};

Cache<PenKey> g_pens;
Cache<COLORREF> g_solid;
Cache<PatternKey> g_patterns;
Cache<FontKey> g_fonts;

// Releases an object that SelectObject handed back; true asks for compaction.
template <typename Key>
bool ReleaseReturned(Cache<Key>& cache, HGDIOBJ object)
{
    bool found = false;
    return object && cache.release(object, &found);
}

// Selects a cached or new object into the port's DCs and counts its uses.
template <typename Key>
void SelectCounted(Cache<Key>& cache, GrafPtr port, HGDIOBJ object, bool isNew, const Key& key, HGDIOBJ* field)
{
    bool compact = false;
    SInt32 uses = 0;
    HGDIOBJ old = SelectObject(port->hDC, object);
    if (old != object) {
        compact |= ReleaseReturned(cache, old);
        ++uses;
    }
    if (port->hPictureDC) {
        HGDIOBJ pictureOld = SelectObject(port->hPictureDC, object);
        if (pictureOld != object) {
            compact |= ReleaseReturned(cache, pictureOld);
            ++uses;
        }
    }
    *field = object;
    if (isNew) {
        cache.insert(object, uses, key);
    } else {
        int i = cache.findObject(object);
        if (i >= 0)
            cache.at(i).uses += uses;
    }
    if (compact)
        cache.compact();
}

void PrepareBrushSelection(GrafPtr port)
{
    if (TbxWindowsGeneration() != kWin95)
        return;
    if (port->hBrush)
        UnrealizeObject(port->hBrush);
    SetBrushOrgEx(port->hDC, 0, 0, nullptr);
    if (port->hBrush)
        SelectObject(port->hDC, port->hBrush);
}

double g_textAngle = 0;

}  // namespace

namespace qdi {

bool StartCaches()
{
    return true;
}

void EndCaches()
{
    g_pens.clear();
    g_solid.clear();
    g_patterns.clear();
    g_fonts.clear();
}

namespace {

HGDIOBJ DCPen()
{
    return GetStockObject(DC_PEN);
}

// The one-pixel solid pen in a plain colour on a screen or memory port is
// the DC's own pen, whose colour is set in place: a colour change then makes
// and deletes no pen, and needs no search.  It draws the pixels of the
// cached pen of that colour, the port's DC being one unit to the pixel.  A
// picture being recorded gets cached pens, whose records the player reads.
bool UseDCPen(const GrafPort* port, int width, COLORREF colour)
{
    return width == 1 && !port->hPictureDC && port->portKind != kPortPrinter && !(colour >> 24);
}

void SelectCachedPen(GrafPtr port, int width, COLORREF colour)
{
    PenKey key = {colour, width};
    int i = g_pens.find(key);
    HPEN pen = i >= 0 ? static_cast<HPEN>(g_pens.at(i).object) : CreatePen(PS_SOLID, width, colour);
    if (!pen || pen == port->hPen)
        return;
    HGDIOBJ field = port->hPen;
    SelectCounted(g_pens, port, pen, i < 0, key, &field);
    port->hPen = static_cast<HPEN>(field);
}

}  // namespace

void SelectPen(GrafPtr port, int width, COLORREF colour)
{
    if (!port || !port->hDC)
        return;
    if (!UseDCPen(port, width, colour)) {
        SelectCachedPen(port, width, colour);
        return;
    }
    if (GetDCPenColor(port->hDC) != colour)
        SetDCPenColor(port->hDC, colour);
    if (port->hPen == DCPen())
        return;
    HGDIOBJ field = port->hPen;
    SelectCounted(g_pens, port, DCPen(), false, PenKey{colour, width}, &field);
    port->hPen = static_cast<HPEN>(field);
}

namespace {

HGDIOBJ DCBrush()
{
    return GetStockObject(DC_BRUSH);
}

// The all-black pen pattern's brush paints every pixel in the DC's text
// colour.  Outside recording, on a screen or memory port of a true-colour
// display, the DC's own brush in that colour stands for it: solid painting
// then draws with the brush already selected, and a colour change makes no
// brush.  A picture being recorded gets the pattern brush, whose records
// the player reads.
bool UseDCBrush(const GrafPort* port, const Pattern& pat)
{
    return IsBlackPattern(pat) && !port->hPictureDC && port->portKind != kPortPrinter &&
           TbxWindowsGeneration() != kWin95 && !PaletteDisplay();
}

void SelectCachedBrush(GrafPtr port, const Pattern& pat)
{
    PatternKey key = {pat};
    int i = g_patterns.find(key);
    HBRUSH brush = i >= 0 ? static_cast<HBRUSH>(g_patterns.at(i).object) : MakePatternBrush(port, pat);
    if (!brush)
        return;
    PrepareBrushSelection(port);
    if (brush == port->hBrush)
        return;
    HGDIOBJ field = port->hBrush;
    SelectCounted(g_patterns, port, brush, i < 0, key, &field);
    port->hBrush = static_cast<HBRUSH>(field);
}

}  // namespace

void SelectBrush(GrafPtr port, const Pattern& pat)
{
    if (!port || !port->hDC)
        return;
    if (!UseDCBrush(port, pat)) {
        SelectCachedBrush(port, pat);
        return;
    }
    if (port->hBrush != DCBrush()) {
        HGDIOBJ field = port->hBrush;
        SelectCounted(g_patterns, port, DCBrush(), false, PatternKey{pat}, &field);
        port->hBrush = static_cast<HBRUSH>(field);
    }
    FollowTextColour(port);
}

bool PenBrushIsDCBrush(const GrafPort* port)
{
    return port->hBrush && port->hBrush == DCBrush();
}

void FollowTextColour(GrafPtr port)
{
    if (!port->hDC || !PenBrushIsDCBrush(port))
        return;
    COLORREF text = GetTextColor(port->hDC);
    if (GetDCBrushColor(port->hDC) != text)
        SetDCBrushColor(port->hDC, text);
}

void SelectFont(GrafPtr port, SInt16 size, UInt8 face, SInt16 font, double angle)
{
    if (!port || !port->hDC)
        return;
    if (size == 0)
        size = FontSize_12;
    FontKey key = {size, face, font, angle};
    int i = g_fonts.find(key);
    // The key keeps degrees; Windows fonts are made from radians.
    HFONT hfont = i >= 0 ? static_cast<HFONT>(g_fonts.at(i).object) : MakeFont(size, face, font, angle * M_PI / 180.0);
    if (!hfont || hfont == port->hFont)
        return;
    HGDIOBJ field = port->hFont;
    SelectCounted(g_fonts, port, hfont, i < 0, key, &field);
    port->hFont = static_cast<HFONT>(field);
}

void SyncPortFont(GrafPtr port)
{
    if (!port || !port->hDC)
        return;
    FontKey want = {SInt16(port->txSize ? port->txSize : FontSize_12), port->txFace, port->txFont, g_textAngle};
    int i = g_fonts.findObject(port->hFont);
    if (i >= 0 && g_fonts.at(i).key == want)
        return;
    GrafPtr previous = qd.thePort;
    qd.thePort = port;
    SelectFont(port, want.size, want.face, want.font, want.angle);
    qd.thePort = previous;
}

double TextAngleDegrees()
{
    return g_textAngle;
}

HGDIOBJ SelectGiven(GrafPtr port, HGDIOBJ object)
{
    if (!port || !port->hDC || !object)
        return nullptr;
    HGDIOBJ old = SelectObject(port->hDC, object);
    if (port->hPictureDC)
        SelectObject(port->hPictureDC, object);
    return old;
}

HBRUSH GetSolidBrush(COLORREF colour)
{
    int i = g_solid.find(colour);
    if (i >= 0) {
        ++g_solid.at(i).uses;
        return static_cast<HBRUSH>(g_solid.at(i).object);
    }
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush)
        g_solid.insert(brush, 1, colour);
    return brush;
}

HBRUSH GetPatternBrush(const GrafPort* port, const Pattern& pat)
{
    PatternKey key = {pat};
    int i = g_patterns.find(key);
    if (i >= 0) {
        ++g_patterns.at(i).uses;
        return static_cast<HBRUSH>(g_patterns.at(i).object);
    }
    HBRUSH brush = MakePatternBrush(port, pat);
    if (brush)
        g_patterns.insert(brush, 1, key);
    return brush;
}

bool ReleaseCachedBrush(HBRUSH brush, bool solidFirst)
{
    bool found = false, compact = false;
    if (solidFirst) {
        compact = g_solid.release(brush, &found);
        if (compact)
            g_solid.compact();
        if (found)
            return true;
    }
    compact = g_patterns.release(brush, &found);
    if (compact)
        g_patterns.compact();
    if (found)
        return true;
    if (!solidFirst) {
        compact = g_solid.release(brush, &found);
        if (compact)
            g_solid.compact();
    }
    return found;
}

void SelectCachedInto(GrafPtr port, HDC dc)
{
    if (!port || !port->hDC || !dc)
        return;
    // A picture records the cached pen and pattern brush, as it always has.
    if (port->hPen == DCPen())
        SelectCachedPen(port, 1, GetDCPenColor(port->hDC));
    if (PenBrushIsDCBrush(port)) {
        const Pattern black = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
        SelectCachedBrush(port, black);
    }
    if (HGDIOBJ pen = GetCurrentObject(port->hDC, OBJ_PEN); pen && SelectObject(dc, pen))
        g_pens.retain(pen);
    if (HGDIOBJ brush = GetCurrentObject(port->hDC, OBJ_BRUSH); brush && SelectObject(dc, brush))
        g_patterns.retain(brush) || g_solid.retain(brush);
    if (HGDIOBJ font = GetCurrentObject(port->hDC, OBJ_FONT); font && SelectObject(dc, font))
        g_fonts.retain(font);
}

void ReleaseObjectsOf(HDC dc)
{
    if (!dc)
        return;
    bool c1 = ReleaseReturned(g_pens, SelectObject(dc, GetStockObject(BLACK_PEN)));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    bool found = false;
    bool c2 = brush && g_patterns.release(brush, &found);
    bool c4 = brush && !found && g_solid.release(brush, &found);
    HFONT large = hLargeFont ? hLargeFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    bool c3 = ReleaseReturned(g_fonts, SelectObject(dc, large));
    if (c1)
        g_pens.compact();
    if (c2)
        g_patterns.compact();
    if (c3)
        g_fonts.compact();
    if (c4)
        g_solid.compact();
}

void ReleaseDCObjects(GrafPtr port)
{
    if (!port || !port->hDC)
        return;
    ReleaseObjectsOf(port->hDC);
    ReleaseObjectsOf(port->hPictureDC);
}

CacheCounts CacheState()
{
    return {g_pens.count(), g_solid.count(), g_patterns.count(), g_fonts.count(), g_pens.capacity(),
            g_patterns.capacity()};
}

}  // namespace qdi

extern "C" void TBXAPI TextAngle(double angle)
{
    double diff = angle - g_textAngle;
    if (diff > 0.001 || diff < -0.001)
        g_textAngle = angle;
}
