#include "fontsearch.h"

#include <cstring>

#include "include/quickdraw.h"
#include "include/text.h"

#include "client.h"
#include "output/fonts.h"
#include "output/outlinepath.h"
#include "outputcallbacks.h"
#include "scripts.h"

namespace {

constexpr int16_t kFontList = 515;
constexpr uint32_t kLocStringType = 0x53545223;  // 'STR#'
constexpr int32_t kMaxOutline = 0x7FFFF;
constexpr int kScoreWeight = 2, kScoreBase = 1, kScoreItalic = 4, kScoreBest = 7;

// The search and the face it found (process-wide).
struct Selection {
    int wantedWeight;
    bool wantedItalic;
    uint8_t wantedCharset;
    int bestScore;
    LOGFONTA best;
    int32_t emSize;
};
Selection selection = {};

HFONT createdFont = nullptr;
HGDIOBJ previousFont = nullptr;
HDC createdOn = nullptr;

int CALLBACK ScoreFace(const LOGFONTA* face, const TEXTMETRICA* metrics, DWORD type, LPARAM)
{
    if (!(type & TRUETYPE_FONTTYPE) || face->lfCharSet != selection.wantedCharset)
        return 1;
    int score = face->lfWeight == selection.wantedWeight ? kScoreBase + kScoreWeight : kScoreBase;
    if ((face->lfItalic != 0) == selection.wantedItalic)
        score += kScoreItalic;
    if (score > selection.bestScore) {
        selection.bestScore = score;
        selection.best = {};
        selection.best.lfWeight = face->lfWeight;
        selection.best.lfItalic = face->lfItalic;
        selection.best.lfCharSet = face->lfCharSet;
        std::memcpy(selection.best.lfFaceName, face->lfFaceName, LF_FACESIZE);
        selection.best.lfFaceName[LF_FACESIZE - 1] = 0;
        selection.emSize = int32_t(reinterpret_cast<const NEWTEXTMETRICA*>(metrics)->ntmSizeEM);
    }
    return score == kScoreBest ? 0 : 1;
}

void Enumerate(const char* faceName)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(wanted.lfFaceName, faceName, LF_FACESIZE - 1);
    EnumFontFamiliesExA(dc, &wanted, reinterpret_cast<FONTENUMPROCA>(ScoreFace), 0, 0);
    ReleaseDC(nullptr, dc);
}

double FixedValue(FIXED f) { return f.value + f.fract / 65536.0; }

// Walks one native glyph outline into the receivers; 0, the first
// receiver's failure (the walk stops there), or -2 for a damaged outline.
int32_t WalkOutline(const char* data, DWORD size)
{
    DWORD at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, data + at, sizeof header);
        if (header.cb < sizeof header || at + header.cb > size)
            return -2;
        if (int32_t answer = OutlineMoveTo(FixedValue(header.pfxStart.x), FixedValue(header.pfxStart.y)))
            return answer;
        DWORD curveAt = at + sizeof header;
        while (curveAt + offsetof(TTPOLYCURVE, apfx) <= at + header.cb) {
            TTPOLYCURVE curve;
            std::memcpy(&curve, data + curveAt, offsetof(TTPOLYCURVE, apfx));
            const DWORD pointsAt = curveAt + DWORD(offsetof(TTPOLYCURVE, apfx));
            const DWORD end = pointsAt + DWORD(curve.cpfx) * sizeof(POINTFX);
            if (end > at + header.cb)
                return -2;
            auto point = [&](int i) {
                POINTFX p;
                std::memcpy(&p, data + pointsAt + DWORD(i) * sizeof p, sizeof p);
                return p;
            };
            int32_t answer = 0;
            if (curve.wType == TT_PRIM_LINE) {
                for (int i = 0; i < curve.cpfx && !answer; ++i)
                    answer = OutlineLineTo(FixedValue(point(i).x), FixedValue(point(i).y));
            } else {
                // Between two control points the curve passes through their
                // midpoint; the last piece ends at the record's last point.
                for (int i = 0; i + 1 < curve.cpfx && !answer; ++i) {
                    const POINTFX c = point(i), n = point(i + 1);
                    const bool last = i + 2 == curve.cpfx;
                    const double ex = last ? FixedValue(n.x) : (FixedValue(c.x) + FixedValue(n.x)) / 2;
                    const double ey = last ? FixedValue(n.y) : (FixedValue(c.y) + FixedValue(n.y)) / 2;
                    answer = OutlineCurveTo(FixedValue(c.x), FixedValue(c.y), ex, ey);
                }
            }
            if (answer)
                return answer;
            curveAt = end;
        }
        if (int32_t answer = OutlineClose())
            return answer;
        at += header.cb;
    }
    return OutlineEnd();
}

}  // namespace

HDC GetPortDC()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port ? port->hDC : nullptr;
}

int16_t GetDefaultFontNum()
{
    char name[256] = {};
    GetDefaultWindowsFont(name, sizeof name);
    SInt16 number = 0;
    getfnum(name, &number);
    return number;
}

int16_t GetListFontNum(int16_t index)
{
    char name[kResStringSize];
    if (!GetResString(name, kLocStringType, kFontList, index == 2 ? 2 : 1))
        return GetDefaultFontNum();
    SInt16 number = 0;
    getfnum(name, &number);
    return number;
}

int16_t ScriptOfFont(int16_t fontValue)
{
    if (fontValue & 0x8000) {
        const int16_t script = ScriptOfFontValue(fontValue);
        return (script & 0x8000) ? ScriptOfFontRange(-int32_t(fontValue)) : script;
    }
    uint8_t charset = 0;
    char name[64];
    FontNameOfNum(fontValue, &charset, name);
    return ScriptOfCharset(charset);
}

int16_t FontLanguageCode(int16_t fontValue)
{
    return fontValue == -1 ? LanguageCodeOfScript(-1) : LanguageCodeOfScript(ScriptOfFont(fontValue));
}

bool FindTrueTypeFont(int16_t fontNum, const uint8_t* style, uint8_t* styleOut)
{
    char name[64] = {};
    uint8_t charset = 0;
    FontNameOfNum(fontNum, &charset, name);
    const uint8_t wanted = style ? *style : 0;
    selection = {};
    selection.wantedWeight = (wanted & kStyleBold) ? FW_BOLD : FW_NORMAL;
    selection.wantedItalic = (wanted & kStyleItalic) != 0;
    selection.wantedCharset = charset;
    if (name[0])
        Enumerate(name);
    if (selection.bestScore == 0)
        Enumerate("Arial");
    if (selection.bestScore == 0)
        Enumerate("");
    if (selection.bestScore == 0)
        return false;
    uint8_t out = wanted;
    if (selection.bestScore & kScoreWeight)
        out &= uint8_t(~kStyleBold);
    if (selection.bestScore & kScoreItalic)
        out &= uint8_t(~kStyleItalic);
    if (styleOut)
        *styleOut = out;
    return true;
}

const LOGFONTA& FoundFont() { return selection.best; }

int16_t CreateFoundFont(int32_t* emSize)
{
    HDC dc = GetPortDC();
    if (!dc || selection.bestScore == 0)
        return 1;
    ReleaseFoundFont();
    LOGFONTA font = selection.best;
    font.lfHeight = -selection.emSize;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    createdFont = CreateFontIndirectA(&font);
    if (!createdFont)
        return 1;
    previousFont = SelectObject(dc, createdFont);
    createdOn = dc;
    if (emSize)
        *emSize = selection.emSize;
    return 0;
}

void ReleaseFoundFont()
{
    if (!createdFont)
        return;
    if (createdOn && previousFont)
        SelectObject(createdOn, previousFont);
    DeleteObject(createdFont);
    createdFont = nullptr;
    previousFont = nullptr;
    createdOn = nullptr;
}

int32_t CharWidthOfFoundFont(uint8_t character)
{
    ABC abc = {};
    if (!createdOn || !GetCharABCWidthsA(createdOn, character, character, &abc))
        return 0;
    return abc.abcA + int32_t(abc.abcB) + abc.abcC;
}

int32_t OutlineOfFoundFont(uint8_t character)
{
    if (!createdOn)
        return -2;
    static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics;
    const DWORD size = GetGlyphOutlineA(createdOn, character, GGO_NATIVE, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR || size > DWORD(kMaxOutline))
        return -2;
    if (size == 0)  // a blank glyph: no contours
        return OutlineEnd();
    Handle buffer = MemNewHandle(int32_t(size));
    if (!buffer)
        return -1;
    int32_t answer = -2;
    if (GetGlyphOutlineA(createdOn, character, GGO_NATIVE, &metrics, size, *buffer, &kIdentity) == size)
        answer = WalkOutline(*buffer, size);
    MemDisposeHandle(&buffer);
    return answer;
}
