#include <cstring>
#include <string>
#include <vector>

#include "include/dialogs.h"
#include "include/menus.h"
#include "include/resources.h"

#include "client.h"
#include "dkemu.h"
#include "layoutres.h"

// The pages of tab controls: each page is a layout of its own, appended
// into an embedding pane over the tab's content area, with an entry of
// kind tab page linked behind its dialog.

namespace dkemu {

namespace {

constexpr SInt16 kPaneLayout = 32767;
constexpr SInt32 kReferenceBase = 0x77710000;

struct TabInitRecord {
    SInt16 value;
    char text[256];
};

Rect WindowRect(HWND w, HWND parent)
{
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    Rect q;
    RECT2Rect(&r, &q);
    return q;
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The last of D's tab pages, or D itself: new pages go behind it, so the
// pages follow their dialog in page order.
DialogHandle LastPageOf(DialogHandle dialog)
{
    DialogHandle last = dialog;
    for (DialogHandle page = NextTabPage(dialog); page; page = NextTabPage(page))
        last = page;
    return last;
}

}  // namespace

void SetTabInit(ControlHandle tab, SInt16 value, const char* title)
{
    TabInitRecord record = {};
    record.value = value;
    if (title) {
        // The tab control takes '&' as a mnemonic mark: a literal one is
        // doubled, and a title that would not fit doubled stays empty.
        std::string escaped;
        for (const char* c = title; *c; ++c)
            escaped.append(*c == '&' ? 2 : 1, *c);
        if (escaped.size() < sizeof record.text)
            std::memcpy(record.text, escaped.c_str(), escaped.size() + 1);
    }
    SetControlData(tab, 0, FourCC("init"), sizeof record, &record);
}

bool OpenTabPage(DialogHandle dialog, SInt16 tabItem, SInt16 pageLayout)
{
    DialogEntry* d = Entry(dialog);
    WindowPtr window = d->window;
    HWND hwnd = d->Hwnd();
    ControlHandle tab = d->Item(tabItem)->control;
    Rect content;
    if (GetTabContentRect(tab, &content) != noErr)
        return false;
    SInt16 container = SInt16(d->firstControl + tabItem);
    SInt16 before = CountDITL(window);
    {
        UsingResFile own(OwnResFile());
        Handle pane = GetResourceQuietly(FourCC("DLOG"), kPaneLayout);
        if (!pane)
            return false;
        AppendDLOG(window, pane, SInt16(-container));
    }
    SInt16 m = CountDITL(window);
    Handle dlog = GetResourceQuietly(FourCC("DLOG"), pageLayout);
    if (m != before + 1 || !dlog || !*dlog || MemHandleSize(dlog) < 8)
        return false;
    const SInt16* bounds = reinterpret_cast<const SInt16*>(*dlog);  // top, left, bottom, right
    SInt16 pageWidth = SInt16(bounds[3] - bounds[1]), pageHeight = SInt16(bounds[2] - bounds[0]);
    SInt16 contentWidth = SInt16(content.right - content.left), contentHeight = SInt16(content.bottom - content.top);
    SInt16 h = SInt16(content.left + (contentWidth - pageWidth) / 2);
    SInt16 v = pageHeight > contentHeight ? content.top : SInt16(content.top + (contentHeight - pageHeight) / 2);
    MoveDialogItem(window, m, h, v);
    SizeDialogItem(window, m, pageWidth, pageHeight);
    ControlHandle pane = nullptr;
    if (GetDialogItemAsControl(window, m, &pane) != noErr || !pane)
        return false;
    SetControlReference(pane, kReferenceBase + m);
    AppendDLOG(window, dlog, SInt16(-m));
    SInt16 c = CountDITL(window);
    if (c <= m)
        return false;
    Entry(dialog)->windowItemCount = c;
    SInt16 id = AllocateDialogId(pageLayout);
    if (!id)
        return false;
    DialogHandle page = MemNewHandle(int32_t(EntryBytes(c - m)), 2);
    if (!page)
        return false;
    d = Entry(dialog);
    DialogHandle behind = LastPageOf(dialog);
    DialogEntry* p = Entry(page);
    p->next = Entry(behind)->next;
    Entry(behind)->next = page;
    p->window = window;
    p->callback = d->callback;
    p->userData = d->userData;
    p->startTick = -1;
    p->editTick = -1;
    p->kind = dk::DKKindTabPage;
    p->dialogId = id;
    p->layoutId = pageLayout;
    p->firstControl = m;
    p->itemCount = SInt16(c - m);
    p->windowItemCount = c;
    p->pane = pane;
    p->layoutWidth = p->minWidth = pageWidth;
    p->layoutHeight = p->minHeight = pageHeight;
    p->resourceFile = d->resourceFile;
    // The page's items follow their pane in the tab order.
    Rect paneRect = WindowRect((**pane).contrlHwnd, hwnd);
    HWND previous = (**pane).contrlHwnd;
    bool ok = true;
    for (SInt16 i = SInt16(m + 1); ok && i <= c; ++i) {
        ControlHandle control = nullptr;
        ok = GetDialogItemAsControl(window, i, &control) == noErr && control;
        HWND w = ok ? (**control).contrlHwnd : nullptr;
        ok = ok && Inside(WindowRect(w, hwnd), paneRect);
        if (ok)
            SetWindowPos(w, previous, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        previous = w;
    }
    if (!ok || !BuildDialogItems(page)) {
        UnlinkDialogEntry(page);
        return false;
    }
    return true;
}

bool OpenTabPages(DialogHandle dialog, const dk::LayoutRecord& r)
{
    ControlHandle tab = Entry(dialog)->Item(r.item)->control;
    SInt16 n = SInt16(r.pages.size());
    if (r.subtype & 1) {
        SetControlData(tab, 0, FourCC("init"), sizeof n, &n);
    } else {
        SetTabInit(tab, n, nullptr);
        for (const dk::TabPageEntry& page : r.pages)
            SetTabInit(tab, page.iconId, page.title.c_str());
        SetTabInit(tab, -2, nullptr);
    }
    if (GetControlMaximum(Entry(dialog)->Item(r.item)->control) != n)
        return false;
    std::vector<ControlHandle> panes;
    for (const dk::TabPageEntry& page : r.pages) {
        if (!OpenTabPage(dialog, r.item, page.layoutId))
            return false;
        panes.push_back(Entry(LastPageOf(dialog))->pane);
    }
    for (size_t i = 1; i < panes.size(); ++i)
        HideControl(panes[i]);
    return true;
}

}  // namespace dkemu
