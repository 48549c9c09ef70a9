#include <algorithm>

#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// Rectangle and point arithmetic, and the visibility test of every drawing.

namespace qdi {

bool Visible(GrafPtr port, const Rect* r, Rect* visible)
{
    if (!port || port->pnSize.h <= 0 || port->pnSize.v <= 0)
        return false;
    if (port->rgnSave || port->polySave)
        return false;
    if (!port->hPictureDC && port->pnVis < 0)
        return false;
    if (!r)
        return true;
    Rect box;
    if (port->hPictureDC) {
        if (!PictureFrame(port, &box))
            return false;
    } else {
        if (!port->clipRgn || !*port->clipRgn)
            return false;
        box = (*port->clipRgn)->rgnBBox;
    }
    int top = std::max<int>(r->top, box.top - port->pnSize.v);
    int left = std::max<int>(r->left, box.left - port->pnSize.h);
    int bottom = std::min<int>(r->bottom, box.bottom + port->pnSize.v);
    int right = std::min<int>(r->right, box.right + port->pnSize.h);
    if (right < left || bottom < top)
        return false;
    if (visible)
        *visible = {SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
    return true;
}

}  // namespace qdi

extern "C" Boolean TBXAPI IsItemVisible(const Rect* r, Rect* visible)
{
    Rect part;
    if (!qdi::Visible(qdi::Port(), r, &part))
        return false;
    if (r && visible)
        *visible = part;
    return true;
}

extern "C" void TBXAPI MSetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (r)
        *r = {top, left, bottom, right};
}

extern "C" void TBXAPI MOffsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r)
        return;
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
}

extern "C" void TBXAPI InsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r)
        return;
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right - dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom - dv);
    if (r->left >= r->right || r->top >= r->bottom)
        *r = {0, 0, 0, 0};
}

extern "C" Boolean TBXAPI SectRect(const Rect* a, const Rect* b, Rect* dst)
{
    if (!a || !b || !dst)
        return false;
    Rect s = {std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
              std::min(a->right, b->right)};
    if (s.left < s.right && s.top < s.bottom) {
        *dst = s;
        return true;
    }
    *dst = {0, 0, 0, 0};
    return false;
}

extern "C" void TBXAPI MUnionRect(const Rect* a, const Rect* b, Rect* dst)
{
    if (!a || !b || !dst)
        return;
    *dst = {std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
            std::max(a->right, b->right)};
}

extern "C" Boolean TBXAPI MPtInRect(Point pt, const Rect* r)
{
    return r && r->left <= pt.h && pt.h < r->right && r->top <= pt.v && pt.v < r->bottom;
}

extern "C" Boolean TBXAPI ptinrect(const Point* pt, const Rect* r)
{
    return pt && MPtInRect(*pt, r);
}

extern "C" void TBXAPI Pt2Rect(Point a, Point b, Rect* dst)
{
    if (dst)
        *dst = {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

extern "C" void TBXAPI PtToAngle(const Rect* r, Point pt, SInt16* angle)
{
    if (!r || !angle)
        return;
    *angle = qdmath::AngleOfPoint(r->top, r->left, r->bottom, r->right, pt.h, pt.v);
}

extern "C" Boolean TBXAPI MEqualRect(const Rect* a, const Rect* b)
{
    return a && b && a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

extern "C" Boolean TBXAPI EmptyRect(const Rect* r)
{
    return !r || r->top >= r->bottom || r->left >= r->right;
}

extern "C" void TBXAPI AddPt(Point src, Point* dst)
{
    if (dst)
        *dst = {SInt16(dst->v + src.v), SInt16(dst->h + src.h)};
}

extern "C" void TBXAPI SubPt(Point src, Point* dst)
{
    if (dst)
        *dst = {SInt16(dst->v - src.v), SInt16(dst->h - src.h)};
}

extern "C" void TBXAPI SetPt(Point* pt, SInt16 h, SInt16 v)
{
    if (pt)
        *pt = {v, h};
}

extern "C" Boolean TBXAPI EqualPt(Point a, Point b)
{
    return a.v == b.v && a.h == b.h;
}

extern "C" Boolean TBXAPI equalpt(const Point* a, const Point* b)
{
    return a && b && EqualPt(*a, *b);
}
