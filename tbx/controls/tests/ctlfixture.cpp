#include "ctlfixture.h"

#include <cstring>

#include "client.h"
#include "include/events.h"
#include "include/quickdraw.h"

namespace ctltest {

void Controls::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxControlsProbeTurn"));
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    ASSERT_NO_FATAL_FAILURE(StartEmulation());
    ShowFrame();
    InitGraf(nullptr);
    InitWindows();
    Rect bounds = {40, 40, 340, 540};
    window = newcwindow(nullptr, &bounds, "controls", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(window, nullptr);
    Pump();
}

void Controls::TearDown()
{
    if (window)
        DisposeWindow(window);
    EndEmulation();
}

ControlHandle Controls::Make(SInt16 procID, Rect bounds, SInt16 value, SInt16 min, SInt16 max, const char* title,
                             Boolean visible)
{
    Str255 counted = {};
    counted[0] = static_cast<unsigned char>(strlen(title));
    memcpy(counted + 1, title, counted[0]);
    return NewControl(window, &bounds, counted, visible, value, min, max, procID, 7);
}

ControlHandle Controls::MakeClass(const char* cls, DWORD style, SInt16 procID, Rect bounds, SInt16 value,
                                  SInt16 min, SInt16 max, const char* title)
{
    CNTLImage image = {};
    image.rect = bounds;
    image.value = value;
    image.visible = 1;
    image.min = min;
    image.max = max;
    image.procID = procID;
    image.title[0] = static_cast<unsigned char>(strlen(title));
    memcpy(image.title + 1, title, image.title[0]);
    HWND w = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                             bounds.right - bounds.left, bounds.bottom - bounds.top, window->hWnd, nullptr,
                             GetModuleHandleA(nullptr), &image);
    return GetControlHandle(w);
}

std::vector<ControlHandle> Controls::List() const
{
    std::vector<ControlHandle> list;
    for (ControlHandle c = reinterpret_cast<WindowPeek>(window)->controlList; c; c = (*c)->nextControl)
        list.push_back(c);
    return list;
}

std::string Controls::ClassOf(HWND w)
{
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

}  // namespace ctltest
