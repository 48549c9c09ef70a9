#include "tbxshell.h"

#include <vector>

#include "include/windowmgr.h"
#include "shellhost.h"
#include "windowregistry.h"

namespace {

GrafPort* ToolboxFrontWindow() { return FrontWindow(); }

// The dialog manager that would also recognise its windows is not built;
// dialogs are told by their Toolbox window kind.
int16_t ToolboxKindOf(GrafPort* window)
{
    return reinterpret_cast<WindowPeek>(window)->windowKind == dialogKind ? 1 : 2;
}

Handle NewToolboxRegion() { return reinterpret_cast<Handle>(NewRgn()); }

void DisposeToolboxRegion(Handle region) { DisposeRgn(reinterpret_cast<RgnHandle>(region)); }

}  // namespace

void InstallToolboxShellHost()
{
    ShellHost host = CurrentShellHost();
    host.frontWindow = ToolboxFrontWindow;
    host.unregisteredKind = ToolboxKindOf;
    host.newRegion = NewToolboxRegion;
    host.disposeRegion = DisposeToolboxRegion;
    SetShellHost(&host);
}

bool RegistryMatchesWindowList()
{
    std::vector<GrafPort*> listed;
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontWindow()); w; w = w->nextWindow)
        if (GetWindowIndex(&w->port) >= 0)
            listed.push_back(&w->port);
    if (int32_t(listed.size()) != WindowRegistryCount())
        return false;
    for (int32_t i = 0; i < WindowRegistryCount(); ++i)
        if (WindowEntryAt(i)->window != listed[size_t(i)])
            return false;
    return true;
}
