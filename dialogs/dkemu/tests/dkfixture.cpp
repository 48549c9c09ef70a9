#include "dkfixture.h"

#include <cstring>

#include "include/appinterface.h"
#include "include/emulation.h"

namespace dktest {

namespace {

typedef int16_t(DK_CDECL* InitProc)(const dk::DKInitRec*);
typedef void(DK_CDECL* ExitProc)();

// The program loads the dialog manager by name, as the add-ons find it.
HMODULE Library()
{
    static HMODULE module = LoadLibraryA("DKEmu");
    return module;
}

dk::SlotProc** Table(const char* name)
{
    return reinterpret_cast<dk::SlotProc**>(GetProcAddress(Library(), name));
}

Boolean TBXAPI ForwardMessage(MSG* message, Boolean onlyUpdate)
{
    dk::SlotProc* t = DkTbxFt();
    return t ? Slot<uint8_t(DK_CDECL*)(MSG*, uint8_t)>(t, 7)(message, onlyUpdate) : 0;
}

Boolean TBXAPI ForwardKey(EventRecord* event, void* window, Boolean onlyUpdate)
{
    dk::SlotProc* t = DkTbxFt();
    return t ? Slot<uint8_t(DK_CDECL*)(EventRecord*, void*, intptr_t)>(t, 8)(event, window, onlyUpdate) : 0;
}

// The program: the emulation's turn, start and end around all tests.
class Program : public swtest::TbxEmulation {
public:
    void TestBody() override {}
    void Start()
    {
        SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, ForwardMessage, nullptr, ForwardKey, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NO_FATAL_FAILURE(TakeTurn("DKEmuProbeTurn"));
        ASSERT_NO_FATAL_FAILURE(StartEmulation());
        ShowFrame();
        dk::DKInitRec record = MainProgramRecord();
        auto init = reinterpret_cast<InitProc>(GetProcAddress(Library(), "DKInit"));
        ASSERT_TRUE(init);
        ASSERT_EQ(init(&record), 1);
    }
    void End()
    {
        auto exit = reinterpret_cast<ExitProc>(GetProcAddress(Library(), "DKExit"));
        if (exit)
            exit();
        EndEmulation();
    }
    HWND FrameWindow() const { return frame; }
    HWND Main() const { return main; }
};

Program* g_program = nullptr;

class ProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_program = new Program;
        g_program->Start();
    }
    void TearDown() override
    {
        g_program->End();
        delete g_program;
        g_program = nullptr;
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace

dk::SlotProc* DkFt() { return *Table("dkFt"); }
dk::SlotProc* DkTbxFt() { return *Table("dkTbxFt"); }
dk::SlotProc* WmFt() { return *Table("wmFt"); }
HWND Frame() { return g_program ? g_program->FrameWindow() : nullptr; }
HWND MainWindow() { return g_program ? g_program->Main() : nullptr; }

swtest::LoopDriver& PressKey(swtest::LoopDriver& drive, WORD virtualKey)
{
    return drive.Call([virtualKey] {
        HWND focus = GetFocus();
        UINT scan = MapVirtualKeyA(virtualKey, 0);
        PostMessageA(focus, WM_KEYDOWN, virtualKey, LPARAM(1 | scan << 16));
        PostMessageA(focus, WM_KEYUP, virtualKey, LPARAM(1 | scan << 16 | 0xC0000000u));
    });
}

void ExitLibrary()
{
    reinterpret_cast<ExitProc>(GetProcAddress(Library(), "DKExit"))();
}

int16_t InitLibrary(const dk::DKInitRec& record)
{
    return reinterpret_cast<InitProc>(GetProcAddress(Library(), "DKInit"))(&record);
}

int16_t Restart(const dk::DKInitRec& record)
{
    ExitLibrary();
    return InitLibrary(record);
}

dk::DKInitRec MainProgramRecord()
{
    dk::DKInitRec r;
    std::memset(&r, 0, sizeof r);
    r.majorVersion = 1;
    r.minorVersion = 2;
    r.revision = 0;
    r.lengthScale = 1000.0;
    r.dragDropMenuId = 5052;
    r.keptValue = 128;
    r.editMenuId = 5051;
    r.frameWindow = Frame();
    return r;
}

std::vector<int16_t> Recorder::codes() const
{
    std::vector<int16_t> out;
    for (const Message& m : messages)
        out.push_back(m.message);
    return out;
}

int16_t DK_CDECL RecordingCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                   intptr_t parameter)
{
    auto* r = reinterpret_cast<Recorder*>(userData);
    r->messages.push_back({message, dialogId, item, parameter});
    if (message == dk::DK_CLICK && (r->answerItem == 0 || r->answerItem == item))
        return r->clickAnswer;
    return 0;
}

}  // namespace dktest
