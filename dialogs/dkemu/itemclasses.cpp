#include <windows.h>

#include "dkemu.h"

// The window classes of the items that are the dialog manager's own:
// copies of system classes whose procedure the library puts in front of
// the system's.  Each keeps the system procedure as its base procedure,
// which the library's window procedure passes on to.

namespace dkemu {

namespace {

WNDPROC g_base[kItemClassCount] = {};
HMODULE g_richEditLibrary = nullptr;
int g_richEditVersion = 0;

HINSTANCE Program() { return GetModuleHandleA(nullptr); }

// Registers `name` as a copy of the system class `system` with
// `procedure` in front; `adjust` changes the copied information.
template <typename Adjust>
ATOM RegisterCopy(OwnItemClass which, const char* system, const char* name, WNDPROC procedure, Adjust adjust)
{
    WNDCLASSA info = {};
    if (!GetClassInfoA(nullptr, system, &info))
        return 0;
    g_base[which] = info.lpfnWndProc;
    info.lpfnWndProc = procedure;
    info.hInstance = Program();
    info.lpszClassName = name;
    adjust(info);
    return RegisterClassA(&info);
}

void Unregister(OwnItemClass which, const char* name)
{
    if (g_base[which])
        UnregisterClassA(name, Program());
    g_base[which] = nullptr;
}

ATOM RegisterIconPopupClass()
{
    if (!RegisterWindowMessageA("TRACK"))
        return 0;
    return RegisterCopy(kIconPopupClass, "BUTTON", "CDEF131", IconPopupWindowProc, [](WNDCLASSA& info) {
        info.style |= CS_SAVEBITS;
        info.cbWndExtra += 4;
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    });
}

ATOM RegisterTreeViewClass()
{
    return RegisterCopy(kTreeViewClass, "SysTreeView32", "CDEF132", TreeViewWindowProc, [](WNDCLASSA&) {});
}

// The rich edit of version 2 when its library loads, else version 1;
// without either the class is not registered.
ATOM RichEditRegisterClass()
{
    const char* system = "RichEdit20A";
    g_richEditVersion = 2;
    g_richEditLibrary = LoadLibraryA("RichEd20.dll");
    if (!g_richEditLibrary) {
        system = "RICHEDIT";
        g_richEditVersion = 1;
        g_richEditLibrary = LoadLibraryA("RichEd32.dll");
    }
    if (!g_richEditLibrary) {
        g_richEditVersion = 0;
        return 0;
    }
    return RegisterCopy(kRichEditClass, system, "CDEF133", RichEditWindowProc, [](WNDCLASSA&) {});
}

void RichEditUnregisterClass()
{
    Unregister(kRichEditClass, "CDEF133");
    if (g_richEditLibrary)
        FreeLibrary(g_richEditLibrary);
    g_richEditLibrary = nullptr;
    g_richEditVersion = 0;
}

ATOM IconListRegisterClass()
{
    return RegisterCopy(kIconListClass, "LISTBOX", "CDEF134", IconListWindowProc, [](WNDCLASSA&) {});
}

ATOM RegisterListBoxClass()
{
    return RegisterCopy(kListBoxClass, "ListBox", "AMCDEF22", ListBoxWindowProc,
                        [](WNDCLASSA& info) { info.style |= CS_GLOBALCLASS; });
}

}  // namespace

// Creation makes the window an emulated Toolbox control after the system
// class has made it; destruction releases the control.
LRESULT ItemWindowDefault(OwnItemClass which, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = g_base[which];
    LRESULT result = base ? CallWindowProcA(base, window, message, wParam, lParam)
                          : DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_CREATE && result != -1)
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
    else if (message == WM_DESTROY)
        ControlClose(window);
    return result;
}

int RichEditVersion()
{
    return g_richEditVersion;
}

bool RegisterItemClasses()
{
    return RegisterIconPopupClass() && RegisterTreeViewClass() && RichEditRegisterClass() &&
           IconListRegisterClass() && RegisterListBoxClass();
}

void UnregisterItemClasses()
{
    Unregister(kIconPopupClass, "CDEF131");
    Unregister(kTreeViewClass, "CDEF132");
    RichEditUnregisterClass();
    Unregister(kIconListClass, "CDEF134");
    Unregister(kListBoxClass, "AMCDEF22");
}

}  // namespace dkemu
