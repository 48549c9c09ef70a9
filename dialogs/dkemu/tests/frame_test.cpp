#include <cstring>

#include "dkfixture.h"

using namespace dktest;

namespace {

typedef int16_t(DK_CDECL* InitProc)(const dk::DKInitRec*);
typedef void(DK_CDECL* VersionProc)(uint8_t*, uint8_t*, uint8_t*);

InitProc Init() { return reinterpret_cast<InitProc>(GetProcAddress(LoadLibraryA("DKEmu"), "DKInit")); }

}  // namespace

TEST(Frame, EverySlotIsSetAndVersionIs120)
{
    ASSERT_TRUE(DkFt() && DkTbxFt() && WmFt());
    for (int i = 0; i < dk::kDkFtSlots; ++i)
        EXPECT_NE(DkFt()[i], nullptr) << "dkFt " << i;
    for (int i = 0; i < dk::kDkTbxFtSlots; ++i)
        EXPECT_NE(DkTbxFt()[i], nullptr) << "dkTbxFt " << i;
    for (int i = 0; i < dk::kWmFtSlots; ++i)
        EXPECT_NE(WmFt()[i], nullptr) << "wmFt " << i;
    auto version = reinterpret_cast<VersionProc>(GetProcAddress(LoadLibraryA("DKEmu"), "DKGetVersion"));
    uint8_t M = 9, m = 9, r = 9;
    version(&M, &m, &r);
    EXPECT_EQ(M, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(r, 0);
    version(nullptr, nullptr, nullptr);
    // Reserved slots take any arguments; 104 answers 0; pending slots
    // answer their failure value.
    Slot<void(DK_CDECL*)(intptr_t, intptr_t)>(DkFt(), 0)(1, 2);
    Slot<void(DK_CDECL*)()>(DkFt(), 103)();
    EXPECT_EQ(Slot<int32_t(DK_CDECL*)(intptr_t)>(DkFt(), 104)(5), 0);
    EXPECT_EQ(Slot<double(DK_CDECL*)(int16_t, int16_t)>(DkFt(), 78)(1, 1), 0.0);
}

TEST(Frame, SecondInitIsRefusedAndChangesNothing)
{
    dk::SlotProc* before = DkFt();
    dk::DKInitRec r = MainProgramRecord();
    EXPECT_EQ(Init()(&r), 0);
    EXPECT_EQ(DkFt(), before);
    EXPECT_EQ(Init()(nullptr), 0);
}

TEST(Frame, ResourceFilesNest)
{
    auto set = Slot<int32_t(DK_CDECL*)(int16_t)>(DkFt(), 2);
    auto dialogFile = Slot<int32_t(DK_CDECL*)(HWND)>(DkFt(), 248);
    int32_t current = dialogFile(nullptr);
    int32_t previous = set(int16_t(current));
    EXPECT_EQ(previous, current);
    EXPECT_EQ(set(int16_t(previous)), current);
}

TEST(Frame, DefaultUnitMarksAndValueSlots)
{
    auto formatReal = Slot<int32_t(DK_CDECL*)(double, int16_t, char*, int32_t)>(DkFt(), 6);
    auto formatInt = Slot<int32_t(DK_CDECL*)(int32_t, int16_t, char*, int32_t)>(DkFt(), 5);
    char text[256];
    // The record gave no marks: the library's own, with their blank.
    ASSERT_GT(formatReal(12.5, 4, text, sizeof text), 0);
    EXPECT_STREQ(text, "12.50\xB0 ");
    ASSERT_GT(formatReal(1.5, 6, text, sizeof text), 0);
    EXPECT_STREQ(text, "1.500");
    EXPECT_EQ(formatInt(-1, 9, text, sizeof text), 0);
    EXPECT_EQ(formatInt(1234, 8, nullptr, 0), 5);
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(formatInt(1234, 8, text, 4), 0);
    EXPECT_EQ(text[0], 'x');
    auto setTimeout = Slot<int16_t(DK_CDECL*)(int16_t)>(DkFt(), 169);
    auto getTimeout = Slot<int16_t(DK_CDECL*)()>(DkFt(), 170);
    EXPECT_EQ(setTimeout(-5), -5);
    EXPECT_EQ(getTimeout(), -1);
    dk::DKValueFormat f{};
    Slot<void(DK_CDECL*)(dk::DKValueFormat*)>(DkFt(), 4)(&f);
    EXPECT_EQ(f.lengthUnit, 1);
    EXPECT_EQ(f.northAngle, 90.0);
    f.lengthUnit = 6;
    auto withFormat = Slot<int32_t(DK_CDECL*)(const dk::DKValueFormat*, double, int16_t, char*, int32_t)>(DkFt(), 138);
    ASSERT_GT(withFormat(&f, 0.3048, 6, text, sizeof text), 0);
    EXPECT_STREQ(text, "1'");
    ASSERT_GT(formatReal(0.3048, 6, text, sizeof text), 0);
    EXPECT_STREQ(text, "0.305");  // the settings came back
}

TEST(WindowLayers, LayersFromProcIDsAndActivation)
{
    auto newWindow = Slot<WindowPtr(DK_CDECL*)(const Rect*, const char*, uint8_t, int16_t, uint8_t, int32_t)>(WmFt(), 0);
    auto layer = Slot<int16_t(DK_CDECL*)(WindowPtr)>(WmFt(), 6);
    auto dispose = Slot<void(DK_CDECL*)(WindowPtr)>(WmFt(), 1);
    auto select = Slot<void(DK_CDECL*)(WindowPtr)>(WmFt(), 9);
    auto front = Slot<WindowPtr(DK_CDECL*)()>(WmFt(), 4);
    auto lastFloating = Slot<WindowPtr(DK_CDECL*)()>(WmFt(), 5);
    Rect bounds = {50, 50, 200, 300};
    WindowPtr doc1 = newWindow(&bounds, "Doc 1", 1, 0, 1, 0);
    WindowPtr doc2 = newWindow(&bounds, "Doc 2", 1, 0, 1, 0);
    WindowPtr palette = newWindow(&bounds, "Palette", 1, 1057, 1, 0);
    ASSERT_TRUE(doc1 && doc2 && palette);
    EXPECT_EQ(layer(doc1), 0);
    EXPECT_EQ(layer(palette), 1);
    EXPECT_EQ(layer(nullptr), 0);
    select(palette);
    select(doc1);
    EXPECT_EQ(lastFloating(), palette);
    EXPECT_EQ(front(), doc1);
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(doc1)->hilited);
    select(doc2);
    EXPECT_EQ(front(), doc2);
    EXPECT_FALSE(reinterpret_cast<WindowPeek>(doc1)->hilited);
    // Refused: a floating window behind a document window.
    Slot<void(DK_CDECL*)(WindowPtr, WindowPtr)>(WmFt(), 10)(palette, doc1);
    EXPECT_EQ(lastFloating(), palette);
    dispose(doc2);
    EXPECT_EQ(front(), doc1);
    dispose(doc1);
    dispose(palette);
}

TEST(Frame, AZeroRecordWithOnlyTheVersionIsValid)
{
    HWND frame = Frame();
    auto hooked = GetWindowLongPtrA(frame, GWLP_WNDPROC);
    dk::DKInitRec zero;
    std::memset(&zero, 0, sizeof zero);
    zero.majorVersion = 1;
    zero.minorVersion = 2;
    ASSERT_EQ(Restart(zero), 1);
    // No frame window: the desktop stands in, and the program's frame is
    // not hooked.
    EXPECT_NE(GetWindowLongPtrA(frame, GWLP_WNDPROC), hooked);
    // A length scale of 0 counts as 1.0: 1234 units are 1234 mm.
    auto formatReal = Slot<int32_t(DK_CDECL*)(double, int16_t, char*, int32_t)>(DkFt(), 6);
    char text[256];
    ASSERT_GT(formatReal(1234.0, 6, text, sizeof text), 0);
    EXPECT_STREQ(text, "1.234");
    // Without QuickDraw globals a shown modal dialog still sets the arrow
    // cursor (TBX's own) and runs.
    swtest::LoopDriver drive;
    PressKey(drive.Wait(200), VK_RETURN);
    drive.Start();
    EXPECT_EQ(Slot<int16_t(DK_CDECL*)(int16_t, dk::DKDialogCallback, intptr_t)>(DkFt(), 18)(205, nullptr, 0), 1);
    drive.Stop();
    ASSERT_EQ(Restart(MainProgramRecord()), 1);
    EXPECT_EQ(GetWindowLongPtrA(frame, GWLP_WNDPROC), hooked);
}

// The item classes of the library's own: registered for the program by
// DKInit as copies of their system classes, gone after DKExit and back
// after the next DKInit.
TEST(Frame, ItemClassesCopySystemClassesWhileInitialised)
{
    struct Case {
        const char* name;
        const char* system;
        UINT addedStyle;
        int addedBytes;
    };
    const Case cases[] = {
        {"CDEF131", "BUTTON", CS_SAVEBITS, 4},
        {"CDEF132", "SysTreeView32", 0, 0},
        {"CDEF133", "RichEdit20A", 0, 0},
        {"CDEF134", "LISTBOX", 0, 0},
        {"AMCDEF22", "ListBox", CS_GLOBALCLASS, 0},
    };
    HINSTANCE program = GetModuleHandleA(nullptr);
    LoadLibraryA("RichEd20.dll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASSA own = {}, system = {};
        ASSERT_TRUE(GetClassInfoA(program, c.name, &own));
        ASSERT_TRUE(GetClassInfoA(nullptr, c.system, &system));
        EXPECT_NE(own.lpfnWndProc, system.lpfnWndProc);
        EXPECT_EQ(own.style, system.style | c.addedStyle);
        EXPECT_EQ(own.cbWndExtra, system.cbWndExtra + c.addedBytes);
    }
    // Until their own handling exists the windows behave as the system's.
    HWND list = CreateWindowExA(0, "CDEF134", "", WS_CHILD, 0, 0, 100, 100, Frame(), nullptr, program, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("one")), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    DestroyWindow(list);

    ExitLibrary();
    WNDCLASSA gone = {};
    for (const Case& c : cases)
        EXPECT_FALSE(GetClassInfoA(program, c.name, &gone)) << c.name;
    ASSERT_EQ(InitLibrary(MainProgramRecord()), 1);
    for (const Case& c : cases)
        EXPECT_TRUE(GetClassInfoA(program, c.name, &gone)) << c.name;
}
