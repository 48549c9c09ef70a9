#include <windows.h>

#include "client.h"
#include "include/resources.h"
#include "quickdraw/qdinternal.h"

// Toolbox cursors over Windows cursors: one cursor handle per id from a
// fixed table; the arrow lets Windows choose the cursor for the place.

namespace {

constexpr int kSlots = 100;
constexpr SInt16 kArrowId = SInt16(0x8000);

struct Slot {
    CursHandle handle;
    SInt16 id;
};

struct CursorState {
    Slot slots[kSlots] = {};
    int used = 0;
    const Cursor* current = nullptr;
    HCURSOR currentWindows = nullptr;
};
CursorState g;

HCURSOR WindowsCursorFor(SInt16 id)
{
    switch (id) {
    case kArrowId: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    case 1: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM));
    case 2:
    case 3: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
    case 4: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    default:
        return static_cast<HCURSOR>(LoadWinResource(MAKEINTRESOURCEA(UInt16(id)), RT_GROUP_CURSOR, nullptr));
    }
}

bool StartTable()
{
    if (g.used > 0)
        return true;
    for (Slot& s : g.slots) {
        s.handle = reinterpret_cast<CursHandle>(qdi::NewClearHandle(sizeof(Cursor)));
        if (!s.handle)
            return false;
        MemHandleOp(reinterpret_cast<Handle>(s.handle), 1);
    }
    g.slots[0].id = kArrowId;
    (*g.slots[0].handle)->hCursor = WindowsCursorFor(kArrowId);
    g.used = 1;
    return true;
}

// The id of a table record; the arrow's for a record from elsewhere.
HCURSOR ReloadFor(const Cursor* cursor)
{
    for (int i = 0; i < g.used; ++i)
        if (*g.slots[i].handle == cursor) {
            HCURSOR h = WindowsCursorFor(g.slots[i].id);
            (*g.slots[i].handle)->hCursor = h;
            return h;
        }
    return cursor->hCursor;
}

void ChooseArrow()
{
    g.current = &qd.arrow;
    POINT at = {};
    GetCursorPos(&at);
    if (HWND window = WindowFromPoint(at))
        SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_NCMOUSEMOVE));
    g.currentWindows = GetCursor();
}

}  // namespace

// Emulation start and end of the cursor table.
bool TbxStartCursors()
{
    return StartTable();
}

void TbxEndCursors()
{
    for (Slot& s : g.slots)
        qdi::DisposeHandleOnly(reinterpret_cast<Handle>(s.handle));
    g = CursorState{};
}

extern "C" CursHandle TBXAPI MGetCursor(SInt16 id)
{
    if (!StartTable())
        return nullptr;
    for (int i = 0; i < g.used; ++i)
        if (g.slots[i].id == id)
            return g.slots[i].handle;
    if (g.used == kSlots)
        return g.slots[0].handle;
    Slot& s = g.slots[g.used++];
    s.id = id;
    (*s.handle)->hCursor = WindowsCursorFor(id);
    return s.handle;
}

extern "C" void TBXAPI MSetCursor(const Cursor* cursor)
{
    if (!cursor)
        return;
    if (cursor == reinterpret_cast<const Cursor*>(-1)) {
        if (g.current && g.current != &qd.arrow && g.currentWindows) {
            if (GetCursor() != g.currentWindows) {
                g.currentWindows = ReloadFor(g.current);
                SetCursor(g.currentWindows);
            }
            return;
        }
        ChooseArrow();
        if (!GetCursor())
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        return;
    }
    if (cursor == &qd.arrow) {
        ChooseArrow();
        return;
    }
    if (cursor == g.current && g.currentWindows)
        return;
    g.current = cursor;
    g.currentWindows = ReloadFor(cursor);
    SetCursor(g.currentWindows);
}

extern "C" void TBXAPI InitCursor()
{
    MSetCursor(&qd.arrow);
}

extern "C" void TBXAPI HideCursor()
{
    ShowCursor(FALSE);
}

extern "C" void TBXAPI MShowCursor()
{
    ShowCursor(TRUE);
}

extern "C" void TBXAPI ObscureCursor()
{
}
