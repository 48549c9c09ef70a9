#include "winfixture.h"

#include "client.h"
#include "include/events.h"

namespace wintest {

void Windows::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxWindowsProbeTurn"));
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    ASSERT_NO_FATAL_FAILURE(StartEmulation());
    ShowFrame();
    InitGraf(nullptr);
    InitWindows();
    Drain();
}

void Windows::TearDown()
{
    EndEmulation();
}

WindowPtr Windows::Make(SInt16 procID, Rect bounds, SInt32 refCon, Boolean visible, WindowPtr behind)
{
    return newcwindow(nullptr, &bounds, "probe", visible, procID, behind, 1, refCon);
}

bool Windows::Next(UInt16 mask, EventRecord& e)
{
    for (int i = 0; i < 20; ++i)
        if (WaitNextEvent(mask, &e, 0, nullptr) && e.what != nullEvent)
            return true;
    return false;
}

void Windows::Drain()
{
    EventRecord e;
    for (int i = 0; i < 100 && Next(everyEvent, e); ++i) {
        if (e.what == updateEvt) {
            WindowPtr w = reinterpret_cast<WindowPtr>(static_cast<uintptr_t>(e.message));
            BeginUpdate(w);
            EndUpdate(w);
        }
    }
}

RECT Windows::GlobalClient(WindowPtr w)
{
    RECT r = {};
    GetClientRect(w->hWnd, &r);
    MapWindowPoints(w->hWnd, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace wintest
