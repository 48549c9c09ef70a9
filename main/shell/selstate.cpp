#include "selstate.h"

#include "memohost.h"
#include "selection.h"
#include "shellhost.h"

namespace {

WindowSelState current{};

Handle NewMarquee()
{
    Handle h = MemNewHandle(0, kMemClear);
    if (!h)
        OutOfMemoryFlag = true;
    return h;
}

}  // namespace

WindowSelState& CurrentSelState() { return current; }

bool NewWindowSelState(GrafPort* window, int16_t kind)
{
    const ShellHost& host = CurrentShellHost();
    if (kind >= 28 && kind <= 32) {
        current.selection = SelectionRecord{};
        if (kind == 28) {
            host.initSnapGrid();
            host.prepareWindowImage(window);
        }
    } else {
        host.initHitLists();
        for (Handle& h : current.layer)
            h = nullptr;
        host.initSnapGrid();
        host.prepareWindowImage(window);
    }
    current.selection.marquee = NewMarquee();
    ResetWindowSelState(window, kind, true);
    return true;
}

void ResetWindowSelState(GrafPort* window, int16_t kind, bool setOwner)
{
    current.flag = 0;
    if (setOwner) {
        current.owner = window;
        current.ownerKind = kind;
    }
    SelectionList& list = CurrentSelection();
    if (list.entries)
        ResetSelection();
    else
        list.count = list.feedbackIndex = 0;
    CurrentShellHost().clearSelectionImage();
    SelectionRecord& s = current.selection;
    s.flag0 = 0;
    s.flag1 = 1;
    s.value0 = s.value1 = 1;
    s.flag2 = 0;
    s.value32 = 0;
    for (int32_t& f : s.fields)
        f = 0;
    if (s.marquee)
        MemResize(s.marquee, 0);
}

void DisposeWindowSelState()
{
    const ShellHost& host = CurrentShellHost();
    host.freeHitLists();
    for (Handle& h : current.layer)
        MemDisposeHandle(&h);
    host.freeSelectionImage();
    MemDisposeHandle(&current.selection.marquee);
    ResetWindowSelState(nullptr, 0, true);
}
