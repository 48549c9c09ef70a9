#include "tefixture.h"

#include <cstring>

#include "client.h"
#include "include/events.h"
#include "include/quickdraw.h"

namespace tetest {

void TERecord::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxClipboardTurn"));
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    ASSERT_NO_FATAL_FAILURE(StartEmulation());
    ShowFrame();
    InitGraf(nullptr);
    InitWindows();
    ASSERT_NE(TEInit(), 0);
    Rect bounds = {80, 40, 380, 440};
    window = newcwindow(nullptr, &bounds, "text", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(window, nullptr);
    SelectWindow(window);
    MSetPort(window);
    Pump();
}

void TERecord::TearDown()
{
    if (window)
        DisposeWindow(window);
    EndEmulation();
}

TEHandle TERecord::Make(Rect v)
{
    return TENew(&v, &v);
}

std::string TERecord::Text(TEHandle hTE)
{
    return std::string(*(*hTE)->hText, size_t((*hTE)->teLength));
}

std::string TERecord::ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "<closed>";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        text.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

}  // namespace tetest
