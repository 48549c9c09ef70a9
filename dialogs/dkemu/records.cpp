#include "client.h"
#include "dkemu.h"
#include "placement.h"

// The dialog list: lookups by id, window and control.

namespace dkemu {

namespace {

SInt16 ControlNumber(ControlHandle control)
{
    return SInt16(GetControlReference(control) & 0xFFFF);
}

WindowPtr OwnerOf(ControlHandle control)
{
    return control && *control ? static_cast<WindowPtr>((**control).contrlOwner) : nullptr;
}

}  // namespace

DialogHandle FindDialogById(SInt16 id)
{
    DialogHandle h = Lib().dialogs;
    if (id == 0)
        return Entry(h) && Entry(h)->kind == dk::DKKindModal ? h : nullptr;
    for (; h; h = Entry(h)->next)
        if (Entry(h)->dialogId == id)
            return h;
    return nullptr;
}

DialogHandle DialogEntryOfWindow(WindowPtr window)
{
    if (!window)
        return nullptr;
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next)
        if (Entry(h)->window == window && Entry(h)->kind != dk::DKKindTabPage)
            return h;
    return nullptr;
}

DialogHandle FindItemOfControl(ControlHandle control, SInt16* item)
{
    if (item)
        *item = 0;
    WindowPtr window = OwnerOf(control);
    if (!window)
        return nullptr;
    SInt16 r = ControlNumber(control);
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        DialogEntry* d = Entry(h);
        if (d->window == window && r > d->firstControl && r <= d->firstControl + d->itemCount) {
            if (item)
                *item = SInt16(r - d->firstControl);
            return h;
        }
    }
    return nullptr;
}

ControlHandle TabControlOfPane(ControlHandle control)
{
    WindowPtr window = OwnerOf(control);
    if (!window)
        return nullptr;
    SInt16 r = ControlNumber(control);
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        DialogEntry* d = Entry(h);
        if (d->window == window && d->firstControl != 0 && d->firstControl == r) {
            ControlHandle super = nullptr;
            return GetSuperControl(control, &super) == noErr ? super : nullptr;
        }
    }
    return nullptr;
}

DialogHandle NextTabPage(DialogHandle entry)
{
    if (!Entry(entry))
        return nullptr;
    WindowPtr window = Entry(entry)->window;
    for (DialogHandle h = Entry(entry)->next; h; h = Entry(h)->next)
        if (Entry(h)->window == window && Entry(h)->kind == dk::DKKindTabPage)
            return h;
    return nullptr;
}

DialogHandle OwnerDialog(DialogHandle entry)
{
    DialogEntry* d = Entry(entry);
    return d && d->kind == dk::DKKindTabPage ? DialogEntryOfWindow(d->window) : entry;
}

DialogHandle FindFocusItem(SInt16* item)
{
    if (item)
        *item = 0;
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        if (Entry(h)->kind == dk::DKKindTabPage)
            continue;
        ControlHandle focused = GetFocusedControl(Entry(h)->window);
        if (focused)
            return FindItemOfControl(focused, item);
    }
    return nullptr;
}

SInt16 AllocateDialogId(SInt16 layoutId)
{
    return dk::AllocateDialogId(layoutId, [](SInt16 id) {
        for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next)
            if (Entry(h)->dialogId == id)
                return true;
        return false;
    });
}

void UnlinkDialogEntry(DialogHandle entry)
{
    if (!entry)
        return;
    DialogHandle* link = &Lib().dialogs;
    while (*link && *link != entry)
        link = &Entry(*link)->next;
    if (*link)
        *link = Entry(entry)->next;
    MemDisposeHandle(&Entry(entry)->shortcutIds);
    MemDisposeHandle(&entry);
}

}  // namespace dkemu
