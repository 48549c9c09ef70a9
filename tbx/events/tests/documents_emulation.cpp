#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "include/appleevents.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/files.h"
#include "tempfolder.h"

// Documents named on the command line or dropped on the frame reach the
// program's 'odoc' handler as a document list ("TbxDocsProbe").

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxDocsProbe";

std::vector<std::string> g_paths;  // what the handler read, as stored
std::vector<FSSpec> g_specs;       // and as FSSpecs
int g_opened = 0;

OSErr TBXAPI OpenDocuments(const AppleEvent* event, AEDesc*, SInt32)
{
    ++g_opened;
    AEDescList list;
    OSErr err = AEGetParamDesc(event, FourCC("----"), FourCC("list"), &list);
    if (err)
        return err;
    SInt32 count = 0;
    AECountItems(&list, &count);
    for (SInt32 i = 1; i <= count; ++i) {
        char path[MAX_PATH + 1] = {};
        AEKeyword keyword;
        DescType type;
        SInt32 size;
        if (AEGetNthPtr(&list, i, FourCC("****"), &keyword, &type, path, MAX_PATH, &size) == noErr)
            g_paths.emplace_back(path);
        FSSpec spec = {};
        if (AEGetNthPtr(&list, i, FourCC("fss "), &keyword, &type, &spec, sizeof spec, &size) == noErr)
            g_specs.push_back(spec);
    }
    AEDisposeDesc(&list);
    return noErr;
}

OSErr TBXAPI OpenApplication(const AppleEvent*, AEDesc*, SInt32)
{
    return noErr;
}

std::string SpecName(const FSSpec& spec)
{
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

void Touch(const std::string& unixPath)
{
    if (FILE* f = std::fopen(unixPath.c_str(), "w"))
        std::fclose(f);
}

class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        turn = CreateMutexA(nullptr, FALSE, "TbxProbeRegistryTurn");
        ASSERT_NE(turn, nullptr);
        while (MsgWaitForMultipleObjects(1, &turn, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               MsgWaitForMultipleObjects(1, &turn, FALSE, 0, QS_ALLINPUT) != WAIT_ABANDONED_0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        g_paths.clear();
        g_specs.clear();
        g_opened = 0;
    }
    void TearDown() override
    {
        DestroyTBXEmulation();
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        if (turn) {
            ReleaseMutex(turn);
            CloseHandle(turn);
        }
    }
    // Starts with the command line; the id of the first high-level event.
    OSType Start(const std::string& commandLine)
    {
        SInt32 result = 0;
        if (InitTbxEmulation(GetModuleHandleA(nullptr), commandLine.c_str(), 1, &result) != 1)
            return 0;
        AEInstallEventHandler(FourCC("aevt"), FourCC("odoc"), reinterpret_cast<void*>(OpenDocuments), 0, 0);
        AEInstallEventHandler(FourCC("aevt"), FourCC("oapp"), reinterpret_cast<void*>(OpenApplication), 0, 0);
        return NextHighLevel();
    }
    // Waits a few heartbeats for a high-level event, hands it on, answers its id.
    OSType NextHighLevel()
    {
        EventRecord e;
        for (int i = 0; i < 50; ++i) {
            if (WaitNextEvent(everyEvent, &e, 0, nullptr) && e.what == kHighLevelEvent) {
                AEProcessAppleEvent(&e);
                return (OSType(UInt16(e.where.v)) << 16) | UInt16(e.where.h);
            }
        }
        return 0;
    }
    // The open-documents event as a handler gets it, asked for again.
    static AppleEvent CurrentEvent()
    {
        static AppleEvent captured;
        struct Capture {
            static OSErr TBXAPI Handler(const AppleEvent* event, AEDesc*, SInt32)
            {
                captured = *event;
                return noErr;
            }
        };
        captured = {};
        AEInstallEventHandler(FourCC("aevt"), FourCC("odoc"), reinterpret_cast<void*>(Capture::Handler), 0, 0);
        EventRecord e = {kHighLevelEvent, FourCC("aevt"), 0, {SInt16(FourCC("odoc") >> 16), SInt16(FourCC("odoc") & 0xFFFF)}, 0};
        AEProcessAppleEvent(&e);
        return captured;
    }
    HANDLE turn = nullptr;
    swtest::TempFolder folder;
};

const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A shell shortcut to the target, as Explorer saves one.
bool MakeShortcut(const std::string& link, const std::string& target)
{
    IShellLinkA* shell = nullptr;
    if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkA,
                                reinterpret_cast<void**>(&shell))))
        return false;
    IPersistFile* file = nullptr;
    WCHAR wide[MAX_PATH];
    bool ok = SUCCEEDED(shell->SetPath(target.c_str())) &&
              SUCCEEDED(shell->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file))) &&
              MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH) && SUCCEEDED(file->Save(wide, TRUE));
    if (file)
        file->Release();
    shell->Release();
    return ok;
}

// A drop of the paths, as the shell hands it to the window.
HGLOBAL DropOf(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& p : paths)
        list += p + '\0';
    list += '\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    char* at = static_cast<char*>(GlobalLock(block));
    DROPFILES* drop = reinterpret_cast<DROPFILES*>(at);
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(at + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(block);
    return block;
}

}  // namespace

TEST_F(Documents, QuotedCommandLinePathsBecomeTheDocumentList)
{
    Touch(folder.file("First Plan.txt"));
    Touch(folder.file("Second Plan.txt"));
    std::string first = folder.winFile("First Plan.txt"), second = folder.winFile("Second Plan.txt");
    ASSERT_EQ(Start("\"" + first + "\" \"" + second + "\""), FourCC("odoc"));
    EXPECT_EQ(g_opened, 1);
    EXPECT_EQ(g_paths, (std::vector<std::string>{first, second}));
    ASSERT_EQ(g_specs.size(), 2u);
    EXPECT_EQ(SpecName(g_specs[0]), "First Plan.txt");
    char back[MAX_PATH];
    ASSERT_TRUE(GetFilePath(g_specs[1].vRefNum, g_specs[1].parID, g_specs[1].name, back));
    EXPECT_EQ(lstrcmpiA(back, second.c_str()), 0) << back;
}

TEST_F(Documents, FileNameTakesTheLetterCaseStoredOnDisk)
{
    Touch(folder.file("MixedCase.TXT"));
    ASSERT_EQ(Start(folder.winFile("mixedcase.txt")), FourCC("odoc"));
    ASSERT_EQ(g_specs.size(), 1u);
    EXPECT_EQ(SpecName(g_specs[0]), "MixedCase.TXT");
}

TEST_F(Documents, TooLongAPathIsRefusedNotCut)
{
    Touch(folder.file("short.txt"));
    std::string tooLong = folder.winFile(std::string(300 - folder.winPath().size(), 'n'));
    // Not every argument became a document: the program opens as usual.
    EXPECT_EQ(Start(folder.winFile("short.txt") + " " + tooLong), FourCC("oapp"));
    EXPECT_EQ(g_opened, 0);
}

TEST_F(Documents, DroppedFilesReplaceTheListAndAskToOpenThem)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        Touch(folder.file(name));
    ASSERT_EQ(Start(folder.winFile("a.txt")), FourCC("odoc"));
    HWND frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
    std::string tooLong = folder.winFile(std::string(300, 'x'));
    g_paths.clear();
    SendMessageA(frame, WM_DROPFILES, WPARAM(DropOf({folder.winFile("b.txt"), tooLong, folder.winFile("c.txt")})), 0);
    ASSERT_EQ(NextHighLevel(), FourCC("odoc"));
    EXPECT_EQ(g_paths, (std::vector<std::string>{folder.winFile("b.txt"), folder.winFile("c.txt")}));
    // A drop with nothing usable leaves no list and asks for nothing.
    g_paths.clear();
    SendMessageA(frame, WM_DROPFILES, WPARAM(DropOf({tooLong})), 0);
    EXPECT_EQ(NextHighLevel(), OSType(0));
    EXPECT_TRUE(g_paths.empty());
    EXPECT_EQ(CurrentEvent().dataHandle, nullptr);  // the previous list is gone too
}

TEST_F(Documents, DescriptorCallsAnswerTheirErrors)
{
    Touch(folder.file("d.txt"));
    std::string longName = std::string(70, 'L') + ".txt";
    Touch(folder.file(longName));
    ASSERT_EQ(Start(folder.winFile("d.txt") + " " + folder.winFile(longName)), FourCC("odoc"));
    AppleEvent event = CurrentEvent();
    ASSERT_EQ(event.descriptorType, FourCC("aevt"));

    AEDesc list;
    EXPECT_EQ(AEGetParamDesc(&event, FourCC("xxxx"), FourCC("list"), &list), errAEDescNotFound);
    EXPECT_EQ(list.descriptorType, FourCC("null"));
    EXPECT_EQ(AEGetParamDesc(&event, FourCC("----"), FourCC("type"), &list), errAECoercionFail);
    EXPECT_EQ(AEGetParamDesc(&event, FourCC("evcl"), FourCC("****"), &list), errAENotAEDesc);
    EXPECT_EQ(AEGetAttributePtr(&event, FourCC("evid"), FourCC("type"), nullptr, nullptr, 0, nullptr), noErr);
    EXPECT_EQ(AEGetAttributePtr(&event, FourCC("evid"), FourCC("list"), nullptr, nullptr, 0, nullptr), errAEDescNotFound);
    ASSERT_EQ(AEGetParamDesc(&event, FourCC("----"), FourCC("list"), &list), noErr);
    SInt32 count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    EXPECT_EQ(count, 2);

    AEKeyword keyword;
    DescType type;
    SInt32 size = -1;
    char part[4];
    EXPECT_EQ(AEGetNthPtr(&list, 3, FourCC("****"), &keyword, &type, part, sizeof part, &size), errAEDescNotFound);
    EXPECT_EQ(keyword, FourCC("****"));
    EXPECT_EQ(type, FourCC("null"));
    EXPECT_EQ(size, 0);
    // Only as much as fits is copied; the size tells the whole.
    ASSERT_EQ(AEGetNthPtr(&list, 1, FourCC("alis"), &keyword, &type, part, sizeof part, &size), noErr);
    EXPECT_EQ(size, SInt32(folder.winFile("d.txt").size() + 1));
    EXPECT_EQ(std::string(part, 4), folder.winFile("d.txt").substr(0, 4));
    EXPECT_EQ(AEGetNthPtr(&list, 1, FourCC("TEXT"), &keyword, &type, part, sizeof part, &size), errAECoercionFail);
    // A name too long for an FSSpec marks the item unusable.
    FSSpec spec;
    EXPECT_EQ(AEGetNthPtr(&list, 2, FourCC("fss "), &keyword, &type, &spec, sizeof spec, &size), errAECoercionFail);
    ASSERT_EQ(AEGetNthPtr(&list, 2, FourCC("****"), &keyword, &type, nullptr, 0, &size), noErr);
    EXPECT_EQ(type, FourCC("flas"));
    EXPECT_EQ(AEDisposeDesc(&list), noErr);
    EXPECT_EQ(list.descriptorType, FourCC("null"));
    EXPECT_EQ(list.dataHandle, nullptr);
    EXPECT_EQ(AECountItems(&list, &count), errAENotAEDesc);
    // Disposing the event itself leaves TBX's list for TBX to free.
    AppleEvent copy = event;
    EXPECT_EQ(AEDisposeDesc(&copy), noErr);
    ASSERT_EQ(AEGetParamDesc(&event, FourCC("----"), FourCC("list"), &list), noErr);
    AEDisposeDesc(&list);
}

TEST_F(Documents, ShortcutIsFollowedToItsTarget)
{
    Touch(folder.file("Target File.txt"));
    std::string target = folder.winFile("Target File.txt"), link = folder.winFile("link.lnk");
    ASSERT_EQ(Start(link), FourCC("odoc"));  // the emulation starts OLE
    ASSERT_TRUE(MakeShortcut(link, target));
    AppleEvent event = CurrentEvent();
    AEDescList list;
    ASSERT_EQ(AEGetParamDesc(&event, FourCC("----"), FourCC("list"), &list), noErr);
    FSSpec spec;
    AEKeyword keyword;
    DescType type;
    SInt32 size;
    ASSERT_EQ(AEGetNthPtr(&list, 1, FourCC("fss "), &keyword, &type, &spec, sizeof spec, &size), noErr);
    EXPECT_EQ(type, FourCC("fss "));
    EXPECT_EQ(size, SInt32(sizeof spec));
    EXPECT_EQ(SpecName(spec), "Target File.txt");
    // The item now names the target itself.
    char path[MAX_PATH] = {};
    ASSERT_EQ(AEGetNthPtr(&list, 1, FourCC("****"), &keyword, &type, path, MAX_PATH, &size), noErr);
    EXPECT_EQ(lstrcmpiA(path, target.c_str()), 0) << path;
    AEDisposeDesc(&list);
}
