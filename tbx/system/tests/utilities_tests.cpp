#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>

#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "client.h"
#include "include/files.h"
#include "include/quickdraw.h"
#include "include/resources.h"
#include "include/system.h"
#include "tempfolder.h"

// Process, notification, sound and string utilities and the Windows
// helpers beside them, called without a running emulation: the program's
// own resources name it "Tbx Util Probe" and carry a bitmap, a string list
// and a string.

namespace {

std::string CountedText(const unsigned char* s)
{
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string ProgramLeaf()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// A handle of named-sound data: the marker, then the strings.
Handle SoundHandle(UInt16 marker, const std::vector<std::string>& strings, bool terminated = true)
{
    std::string data(reinterpret_cast<const char*>(&marker), 2);
    for (const std::string& s : strings)
        data += s + '\0';
    if (!terminated)
        data.pop_back();
    Handle h = MemNewHandle(static_cast<int32_t>(data.size()));
    if (h)
        std::memcpy(*h, data.data(), data.size());
    return h;
}

TEST(ProcessManager, InformationOfTheRunningProgram)
{
    ProcessSerialNumber psn = {7, 7};
    EXPECT_EQ(MGetCurrentProcess(&psn), noErr);
    EXPECT_EQ(psn.highLongOfPSN, 0u);
    EXPECT_EQ(psn.lowLongOfPSN, GetCurrentProcessId());

    Str255 name = {};
    FSSpec spec = {};
    ProcessInfoRec info = {};
    info.processInfoLength = sizeof info;
    info.processName = name;
    info.processAppSpec = &spec;
    ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);
    EXPECT_EQ(lstrcmpiA(CountedText(name).c_str(), ProgramLeaf().c_str()), 0) << CountedText(name);
    EXPECT_EQ(CountedText(spec.name), CountedText(name));
    EXPECT_EQ(info.processNumber.lowLongOfPSN, psn.lowLongOfPSN);
    EXPECT_EQ(info.processType, FourCC("APPL"));
    EXPECT_EQ(info.processSize, 0x1404000u);
    EXPECT_EQ(info.processLocation, nullptr);
    EXPECT_EQ(info.processLauncher.lowLongOfPSN, 0u);
    EXPECT_GT(info.processLaunchDate, 0u);

    // Busy for a moment: the active time never goes back.
    UInt32 first = info.processActiveTime;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 50;) {
    }
    info.processInfoLength = kProcessInfoLength;  // the Toolbox's own count is taken too
    ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);
    EXPECT_GE(info.processActiveTime, first);
}

TEST(ProcessManager, WrongLengthOrUnknownProcessFillsNothing)
{
    ProcessSerialNumber self;
    MGetCurrentProcess(&self);
    ProcessSerialNumber unknown = {0, 0xFFFFFFF0u};
    struct Case {
        UInt32 length;
        const ProcessSerialNumber* psn;
        OSErr result;
    } cases[] = {{56, &self, paramErr}, {sizeof(ProcessInfoRec), &unknown, procNotFound}};
    for (const Case& c : cases) {
        ProcessInfoRec info;
        std::memset(&info, 0xA5, sizeof info);
        info.processInfoLength = c.length;
        info.processName = nullptr;
        info.processAppSpec = nullptr;
        ProcessInfoRec before = info;
        EXPECT_EQ(GetProcessInformation(c.psn, &info), c.result) << c.length;
        EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0) << c.length;
    }
}

class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableA("TBX_LAUNCH_RECORD", folder.winFile("args.txt").c_str());
        CurResFile();  // the resource chain starts, with this program's strings
    }
    void TearDown() override { SetEnvironmentVariableA("TBX_LAUNCH_RECORD", nullptr); }
    FSSpec Probe(const char* leaf)
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, sizeof path);
        std::strcpy(std::strrchr(path, '\\') + 1, leaf);
        FSSpec spec = {};
        Str255 name;
        name[0] = static_cast<unsigned char>(std::strlen(leaf));
        std::memcpy(name + 1, leaf, name[0]);
        *std::strrchr(path, '\\') = 0;
        SInt16 vRefNum;
        SInt32 dirID, parID;
        EXPECT_TRUE(InsertDirectory(path, &vRefNum, &dirID, &parID, nullptr));
        spec.vRefNum = vRefNum;
        spec.parID = dirID;
        std::memcpy(spec.name, name, name[0] + 1);
        return spec;
    }
    swtest::TempFolder folder;
};

TEST_F(Launch, ProgramGetsItsArgumentsWholeEvenWithBlanks)
{
    FSSpec spec = Probe("TbxLaunchProbe.exe");
    LaunchParamBlockRec params = {};
    params.launchAppSpec = &spec;
    ASSERT_EQ(LaunchApplication(&params), noErr);
    std::vector<std::string> lines;
    for (int i = 0; i < 100 && lines.size() < 3; ++i) {
        Sleep(100);
        lines.clear();
        if (FILE* in = std::fopen(folder.file("args.txt").c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, in))
                lines.push_back(std::string(line, std::strcspn(line, "\n")));
            std::fclose(in);
        }
    }
    std::vector<std::string> expected = {"4000", "byTbx Util Probe", "psn" + std::to_string(GetCurrentProcessId())};
    EXPECT_EQ(lines, expected);
}

TEST_F(Launch, MissingProgramOrSpecification)
{
    LaunchParamBlockRec params = {};
    EXPECT_EQ(LaunchApplication(&params), fnfErr);
    FSSpec missing = Probe("NoSuchProgram.exe");
    params.launchAppSpec = &missing;
    EXPECT_EQ(LaunchApplication(&params), memFullErr);
}

TEST(SystemCalls, EnvironmentTrapsDialogsAndCursor)
{
    EXPECT_EQ(SysEnvirons(2, nullptr), envNotPresent);
    SysEnvRec env;
    std::memset(&env, 0xA5, sizeof env);
    ASSERT_EQ(SysEnvirons(1, &env), noErr);
    EXPECT_EQ(env.environsVersion, 2);
    EXPECT_EQ(env.machineType, 7);
    EXPECT_EQ(env.systemVersion, 0x0710);
    EXPECT_EQ(env.processor, 0);
    EXPECT_EQ(env.hasFPU, 1);
    EXPECT_EQ(env.hasColorQD, 1);
    EXPECT_EQ(env.keyBoardType, 0);
    EXPECT_EQ(env.atDrvrVersNum, 0);
    EXPECT_LT(env.sysVRefNum, 0);  // a directory id, negated

    EXPECT_EQ(NGetTrapAddress(0xA9FF, 1), SInt32(0xFFFFA9FF));
    EXPECT_EQ(NGetTrapAddress(0x1234, 0), 0x1234);
    EXPECT_EQ(InitDialogs(nullptr), 0);

    RotateCursor(32);
    CursHandle watch = MGetCursor(4);
    ASSERT_TRUE(watch && *watch);
    EXPECT_EQ(GetCursor(), (*watch)->hCursor);
}

TEST(Strings, UpperCaseAndInternationalComparisons)
{
    char text[] = "abc def";
    EXPECT_STREQ(upperstring(text), "ABC DEF");
    struct Case {
        SInt16 length;
        const char* result;
    } cases[] = {{2, "ABc"}, {0, "aBc"}, {-1, "aBc"}};
    for (const Case& c : cases) {
        char t[] = "aBc";
        UppercaseText(t, c.length, 0);
        EXPECT_STREQ(t, c.result) << c.length;
    }
    const unsigned char apple[] = {5, 'a', 'p', 'p', 'l', 'e'}, APPLE[] = {5, 'A', 'P', 'P', 'L', 'E'},
                        apply[] = {5, 'a', 'p', 'p', 'l', 'y'};
    EXPECT_EQ(IUCompPString(apple, APPLE, nullptr), 0);
    EXPECT_LT(IUCompPString(apple, apply, nullptr), 0);
    EXPECT_EQ(IUCompPString(apple, nullptr, nullptr), 0);
    EXPECT_EQ(IUEqualPString(apple, APPLE, nullptr), 0);
    EXPECT_EQ(IUEqualPString(apple, apply, nullptr), 1);
    EXPECT_EQ(IUMagIDPString("abcX", "ABCY", 3, 3, nullptr), 0);
    EXPECT_EQ(IUMagIDPString("abcX", "ABCY", 4, 4, nullptr), 1);
    EXPECT_EQ(IUMagIDPString("abc", "abcd", 3, 4, nullptr), 1);
}

TEST(Strings, ListsAndStringResources)
{
    unsigned char s[256];
    struct Case {
        SInt16 index;
        const char* text;
    } cases[] = {{1, "first"}, {2, "second"}, {3, ""}, {0, ""}, {-1, ""}};
    for (const Case& c : cases) {
        GetIndString(s, 2002, c.index);
        EXPECT_EQ(CountedText(s), c.text) << c.index;
    }
    Handle hello = GetString(2003);
    ASSERT_TRUE(hello && *hello);
    EXPECT_EQ(CountedText(reinterpret_cast<unsigned char*>(*hello)), "Hello");
    EXPECT_EQ(GetString(4242), nullptr);
}

TEST(Sound, OnlyNamedSoundsArePlayedAndTheHandleStateIsKept)
{
    EXPECT_EQ(SndPlay(nullptr, nullptr, 0), badFormat);
    Handle empty = MemNewHandle(0);
    EXPECT_EQ(SndPlay(nullptr, empty, 0), badFormat);
    Handle other = SoundHandle(509, {"SystemAsterisk"});
    Handle unterminated = SoundHandle(kNamedSoundMarker, {"SystemAsterisk"}, false);
    Handle unknown = SoundHandle(kNamedSoundMarker, {"TbxNoSuchEvent"});
    for (Handle h : {other, unterminated, unknown}) {
        ASSERT_TRUE(h);
        MemHandleOp(h, 1);
        EXPECT_EQ(SndPlay(nullptr, h, 0), badFormat);
        EXPECT_EQ(MemHandleOp(h, 0) & 1, 1);  // still locked as the caller left it
        MemHandleOp(h, 3);
        if (h != unknown) {  // played asynchronously, an unknown event is not known to fail
            EXPECT_EQ(SndPlay(nullptr, h, 1), badFormat);
        }
        EXPECT_EQ(MemHandleOp(h, 0) & 1, 0);
        MemDisposeHandle(&h);
    }
    MemDisposeHandle(&empty);

    SInt32 level = 0;
    OSErr volume = GetDefaultOutputVolume(&level);
    if (waveOutGetNumDevs() == 0) {
        EXPECT_EQ(volume, notEnoughHardwareErr);
    } else {
        EXPECT_EQ(volume, noErr);
        EXPECT_EQ(level, 1);
    }
}

std::string DefaultValue(const std::string& key)
{
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "<none>";
    return value;
}

TEST(Sound, RegistrationEntersAndRemovesTheEvent)
{
    std::string pid = std::to_string(GetCurrentProcessId());
    std::string label = "TbxUtilTest" + pid, event = "TbxTestEvent" + pid;
    std::string eventKey = "AppEvents\\Schemes\\Apps\\" + label + "\\" + event;
    std::string labelKey = "AppEvents\\EventLabels\\" + event;
    Handle sound = SoundHandle(kNamedSoundMarker, {event, "Test chime", "chime.wav"});
    ASSERT_TRUE(sound);

    RegisterSound(label.c_str(), "C:\\Sounds", sound, 0);
    EXPECT_EQ(DefaultValue(eventKey + "\\.default"), "C:\\Sounds\\chime.wav");
    EXPECT_EQ(DefaultValue(eventKey + "\\.current"), "C:\\Sounds\\chime.wav");
    EXPECT_EQ(DefaultValue(labelKey), "Test chime");
    RegisterSound(label.c_str(), "D:\\Other\\", sound, 0);  // known already: kept
    EXPECT_EQ(DefaultValue(eventKey + "\\.current"), "C:\\Sounds\\chime.wav");
    RegisterSound(label.c_str(), "D:\\Other\\", sound, 1);  // forced
    EXPECT_EQ(DefaultValue(eventKey + "\\.current"), "D:\\Other\\chime.wav");

    UnregisterSound(label.c_str(), "D:\\Other", sound);
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, ("AppEvents\\Schemes\\Apps\\" + label).c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, labelKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);

    // An event name from the handle names one key, never a path below it.
    Handle nested = SoundHandle(kNamedSoundMarker, {event + "\\x", "Nested", "n.wav"});
    RegisterSound(label.c_str(), "C:\\", nested, 1);
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, eventKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    MemDisposeHandle(&nested);
    MemDisposeHandle(&sound);
}

TEST(Notification, OneFlashingTimerFromInstallToRemove)
{
    auto timerWithin = [](DWORD ms) {
        DWORD start = GetTickCount();
        MSG msg;
        while (GetTickCount() - start < ms) {
            if (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                DispatchMessageA(&msg);
                return true;
            }
            Sleep(20);
        }
        return false;
    };
    NMRec request = {};
    EXPECT_EQ(NMRemove(&request), noErr);  // none active
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);  // lets the wait for a message end at once
    EXPECT_EQ(NMInstall(&request), noErr);
    EXPECT_EQ(NMInstall(&request), noErr);  // the second changes nothing
    EXPECT_TRUE(timerWithin(1500));
    EXPECT_EQ(NMRemove(&request), noErr);
    EXPECT_FALSE(timerWithin(1200));
}

TEST(WindowsHelpers, VersionStringsAndBitmaps)
{
    char version[256] = "junk";
    EXPECT_EQ(GetVersionString(GetModuleHandleA("TBX"), version), 1);
    EXPECT_STREQ(version, "7.0.1.0");
    std::strcpy(version, "junk");
    EXPECT_EQ(GetVersionString(GetModuleHandleA(nullptr), version), 0);  // no version resource
    EXPECT_STREQ(version, "");

    HBITMAP square = LoadICONbitmap(2001);
    ASSERT_TRUE(square);
    BITMAP bm = {};
    GetObjectA(square, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(square);
    EXPECT_EQ(LoadICONbitmap(-2001), nullptr);
    EXPECT_EQ(LoadCICNbitmap(0), nullptr);  // the default id 31415 is not there
}

TEST(WindowsHelpers, CharacterSearchOnASingleByteSystem)
{
    const char path[] = "C:\\dir\\file.txt";
    EXPECT_EQ(StrChr(path, '\\'), path + 2);
    EXPECT_EQ(StrRChr(path, '\\'), path + 6);
    EXPECT_EQ(GetR_SBC(path, '\\'), path + 6);
    EXPECT_EQ(StrChr(path, '?'), nullptr);
    EXPECT_EQ(StrChr(nullptr, 'a'), nullptr);
    EXPECT_EQ(GetLastCharPtr(path), path + std::strlen(path) - 1);
    const char empty[] = "";
    EXPECT_EQ(GetLastCharPtr(empty), empty);
    EXPECT_EQ(GetLastCharPtr(nullptr), nullptr);
}

TEST(WindowsHelpers, AdjustedStringsFitTheirRectangle)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    auto width = [dc](const char* s) {
        SIZE e = {};
        GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &e);
        return static_cast<int>(e.cx);
    };
    int hello = width("Hello");
    struct Case {
        const char* prefix;
        const char* text;
        int room;
        const char* result;  // null: a shorter text ending in "..."
    } cases[] = {
        {nullptr, "Hello", hello, "Hello"},
        {"Hello", "Hello", hello, ""},  // the prefix takes the whole width
        {nullptr, "Hello, wide world", hello, nullptr},
        {nullptr, "Hel", width("He"), "He"},  // no room for "..." inside the text's own bytes
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.text);
        RECT r = {10, 0, 10 + c.room, 20};
        DDWAdjustString(dc, c.prefix, buffer, &r);
        if (c.result) {
            EXPECT_STREQ(buffer, c.result) << c.text;
        } else {
            std::string s = buffer;
            ASSERT_GT(s.size(), 3u) << c.text;
            EXPECT_EQ(s.substr(s.size() - 3), "...");
            EXPECT_EQ(std::string(c.text).rfind(s.substr(0, s.size() - 3), 0), 0u);
            EXPECT_LE(width(buffer), c.room);
        }
        EXPECT_EQ(buffer[std::strlen(c.text) + 1], '#') << c.text;  // nothing written past the text
    }
    DeleteDC(dc);
}

TEST(WindowsHelpers, Win16ServiceIsAbsentOnThisSystem)
{
    unsigned char info[14];
    EXPECT_EQ(GetWin16FreeResources(), -1);
    EXPECT_EQ(GetWin16GDIInfo(info), 0);
    EXPECT_EQ(GetWin16USERInfo(info), 0);
}

}  // namespace
