#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "include/files.h"
#include "include/pictures.h"
#include "include/resources.h"

#include "client.h"
#include "resfile.h"
#include "tempfolder.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::vector<unsigned char> P(const std::string& s)
{
    std::vector<unsigned char> p(s.size() + 1);
    p[0] = uint8_t(s.size());
    memcpy(p.data() + 1, s.data(), s.size());
    return p;
}

Handle NewData(const std::string& s)
{
    Handle h = MemNewHandle(SInt32(s.size()));
    if (h && !s.empty())
        memcpy(*h, s.data(), s.size());
    return h;
}

std::string Text(Handle h) { return h && *h ? std::string(*h, size_t(MemHandleSize(h))) : std::string(); }

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}


// Stands in for one slot of the memory manager's table, which this program
// and TBX share, for the life of the object.  The table may lie in memory
// made read-only after loading; its page is left writable.
class MemorySlotSpy {
public:
    MemorySlotSpy(int slot, void* stand)
        : slots_(static_cast<void**>(const_cast<void*>(vnclient::MemoryTable()))), slot_(slot)
    {
        uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        uintptr_t start = uintptr_t(slots_ + slot) & ~(page - 1);
        mprotect(reinterpret_cast<void*>(start), page, PROT_READ | PROT_WRITE);
        original_ = slots_[slot];
        slots_[slot] = stand;
    }
    ~MemorySlotSpy() { slots_[slot_] = original_; }
    void* original() const { return original_; }

private:
    void** slots_;
    int slot_;
    void* original_ = nullptr;
};

class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        plan = P(dir.winFile("PLAN.PLN"));
    }
    // Opens PLAN.PLN's resources, creating them first.
    SInt16 Open(SInt8 permission = fsRdWrPerm)
    {
        HCreateResFile(0, 0, plan.data());
        ResError();
        SInt16 ref = HOpenResFile(0, 0, plan.data(), permission);
        EXPECT_GT(ref, 0) << ResError();
        return ref;
    }
    swtest::TempFolder dir;
    std::vector<unsigned char> plan;
};

TEST_F(ResourceFiles, CreateWriteReadBackAndCompact)
{
    HCreateResFile(0, 0, plan.data());
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(ReadAll(dir.file("PLAN.PL&")).size(), 298u);
    HCreateResFile(0, 0, plan.data());
    EXPECT_EQ(ResError(), dupFNErr);

    SInt16 ref = HOpenResFile(0, 0, plan.data(), fsRdWrPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(CurResFile(), ref);
    const ResType text = FourCC("TEXT");
    Handle a = NewData("alpha"), b = NewData("bravo-bravo"), c = NewData("c");
    AddResource(a, text, 128, P("first").data());
    AddResource(b, text, 0, P("").data());  // id 0 is the default id
    AddResource(c, FourCC("DATA"), 5, P("").data());
    ASSERT_EQ(ResError(), noErr);
    AddResource(a, text, 130, nullptr);  // already a resource
    EXPECT_EQ(ResError(), addResFailed);
    SInt16 id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(b, &id, &type, name);
    EXPECT_EQ(id, kDefaultResourceId);
    EXPECT_EQ(GetResAttrs(a), 0x03);  // new and changed
    UpdateResFile(ref);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(GetResAttrs(a), 0);

    // Shrink one, grow another: the file is written anew without holes.
    memcpy(*a, "AL", 2);
    MemSetHandleSize(a, 2);
    ChangedResource(a);
    MemSetHandleSize(c, 3000);
    memset(*c, 'x', 3000);
    ChangedResource(c);
    WriteResource(a);
    WriteResource(c);
    EXPECT_EQ(ResError(), noErr);
    RemoveResource(b);
    EXPECT_EQ(ResError(), noErr);
    MemDisposeHandle(&b);
    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);
    size_t expected = 256 + (4 + 2) + (4 + 3000) + 40 + 2 * 8 + 2 * 16 + (1 + 5) + 1;
    EXPECT_EQ(ReadAll(dir.file("PLAN.PL&")).size(), expected);

    ref = HOpenResFile(0, 0, plan.data(), fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(Count1Types(), 2);
    EXPECT_EQ(Count1Resources(text), 1);
    Handle back = Get1Resource(text, 128);
    EXPECT_EQ(Text(back), "AL");
    getresinfo(back, &id, &type, reinterpret_cast<char*>(name));
    EXPECT_STREQ(reinterpret_cast<char*>(name), "first");
    EXPECT_EQ(MemHandleSize(Get1Resource(FourCC("DATA"), 5)), 3000);
    EXPECT_EQ(Get1Resource(text, 0), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    // Opened for reading: changes cannot be written.
    ChangedResource(back);
    WriteResource(back);
    EXPECT_EQ(ResError(), writErr);
    CloseResFile(ref);
}

// What the memory manager's state byte of one handle was each time its size
// was asked for: the writer asks while it takes the data to the file.
Handle g_watched = nullptr;
std::vector<uint8_t> g_statesSeen;
bm::GetHandleSizeProc g_sizeOfHandle = nullptr;

int32_t VN_STDCALL WatchHandleSize(Handle h)
{
    if (h == g_watched)
        g_statesSeen.push_back(reinterpret_cast<MasterEntry*>(h)->state);
    return g_sizeOfHandle(h);
}

TEST_F(ResourceFiles, WriteResourceClearsThePurgeableMarkWhileItWrites)
{
    SInt16 ref = Open();
    Handle h = NewData("kept while written");
    AddResource(h, FourCC("TEXT"), 300, nullptr);
    ASSERT_EQ(ResError(), noErr);
    MemHandleOp(h, bm::kChangeSetPurgeable);
    MemHandleOp(h, bm::kChangeLock);
    uint8_t before = uint8_t(MemHandleOp(h, 0));
    {
        MemorySlotSpy spy(bm::GetHandleSize, reinterpret_cast<void*>(&WatchHandleSize));
        g_sizeOfHandle = reinterpret_cast<bm::GetHandleSizeProc>(spy.original());
        g_watched = h;
        g_statesSeen.clear();
        WriteResource(h);
        g_watched = nullptr;
    }
    EXPECT_EQ(ResError(), noErr);
    ASSERT_FALSE(g_statesSeen.empty());
    for (uint8_t state : g_statesSeen) {
        EXPECT_EQ(state & bm::kStatePurgeable, 0) << int(state);
        EXPECT_EQ(state & bm::kStateLocked, bm::kStateLocked) << int(state);
    }
    EXPECT_EQ(uint8_t(MemHandleOp(h, 0)), before);  // restored, resource flag and lock included
    EXPECT_EQ(GetResAttrs(h), 0);
    CloseResFile(ref);
    EXPECT_EQ(ResError(), noErr);
}

// However the resources were added and rewritten, the data area holds them
// in map order (types in order, each type's resources in order), each
// length word right behind the data before it.
TEST_F(ResourceFiles, DataAreaIsWrittenInMapOrder)
{
    SInt16 ref = Open();
    const ResType text = FourCC("TEXT"), data = FourCC("DATA");
    Handle a = NewData("alpha"), b = NewData("bravo"), c = NewData("charlie");
    AddResource(a, text, 128, nullptr);
    AddResource(b, data, 1, nullptr);
    AddResource(c, text, 129, nullptr);
    for (Handle h : {c, b, a})  // written in the reverse of map order
        WriteResource(h);
    MemSetHandleSize(a, 3000);  // the first grows past its slot
    memset(*a, 'a', 3000);
    ChangedResource(a);
    WriteResource(a);
    ASSERT_EQ(ResError(), noErr);
    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);

    std::vector<char> raw = ReadAll(dir.file("PLAN.PL&"));
    std::vector<uint8_t> file(raw.begin(), raw.end()), map;
    tbxres::FileHeader header;
    ASSERT_EQ(tbxres::ReadResourceFile(file.data(), file.size(), header, map), tbxres::FileCheck::Ok);
    tbxres::MapView v(map.data(), map.size());
    std::vector<std::pair<uint32_t, uint32_t>> order;  // data offset, length
    for (int t = 0; t < v.typeCount(); ++t)
        for (int r = 0; r < v.refCount(t); ++r) {
            uint32_t at = tbxres::RefDataOffset(v.ref(t, r));
            order.push_back({at, tbxres::Get32(file.data() + header.dataOffset + at)});
        }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].second, 3000u);  // TEXT 128 first, grown in place of order
    uint32_t expected = 0;
    for (const auto& [at, length] : order) {
        EXPECT_EQ(at, expected);
        expected = at + 4 + length;
    }
    EXPECT_EQ(expected, header.dataLength);
}

TEST_F(ResourceFiles, AFailedReleaseMakesTheCloseReportThree)
{
    SInt16 ref = Open();
    Picture head = {};
    head.kind = 1;
    head.metafileToken = 0x7777;  // names a metafile that is not there
    head.bitsOffset = 24;
    Handle pic = MemNewHandle(sizeof head);
    memcpy(*pic, &head, sizeof head);
    AddResource(pic, FourCC("PICT"), 300, nullptr);
    WriteResource(pic);
    ASSERT_EQ(ResError(), noErr);
    CloseResFile(ref);
    EXPECT_EQ(ResError(), kResBadFile);
    UseResFile(ref);
    EXPECT_EQ(ResError(), resFNotFound);  // closed all the same
}

TEST_F(ResourceFiles, AddedAndRemovedBeforeAnyWriteReportsThree)
{
    SInt16 ref = Open();
    Handle h = NewData("never written");
    AddResource(h, FourCC("TEXT"), 200, nullptr);
    RemoveResource(h);
    EXPECT_EQ(ResError(), noErr);
    std::vector<char> before = ReadAll(dir.file("PLAN.PL&"));
    CloseResFile(ref);
    EXPECT_EQ(ResError(), kResBadFile);
    EXPECT_EQ(ReadAll(dir.file("PLAN.PL&")), before);
    MemDisposeHandle(&h);
}

TEST_F(ResourceFiles, UniqueIdsAndIndexedAccess)
{
    SInt16 ref = Open();
    const ResType t = FourCC("UNIQ");
    EXPECT_EQ(Unique1ID(t), 129);
    std::vector<Handle> hs;
    for (SInt16 id : {128, 129, 131}) {
        hs.push_back(NewData(std::to_string(id)));
        AddResource(hs.back(), t, id, nullptr);
    }
    EXPECT_EQ(UniqueID(t), 130);
    EXPECT_EQ(Text(Get1IndResource(t, 0)), "128");  // index 0 gives the first
    EXPECT_EQ(Text(Get1IndResource(t, 3)), "131");
    EXPECT_EQ(Get1IndResource(t, 4), nullptr);
    EXPECT_EQ(Text(GetIndResource(t, 2)), "129");  // counts first when never counted
    EXPECT_EQ(CountResources(t), 3);
    RemoveResource(hs[0]);
    EXPECT_EQ(Count1Resources(t), 2);
    ResType first = 0;
    Get1IndType(&first, 1);
    EXPECT_EQ(first, t);
    Get1IndType(&first, 9);
    EXPECT_EQ(first, 0u);
    CloseResFile(ref);
    MemDisposeHandle(&hs[0]);
}

// Damaged companions are refused with an error and left as they were.
TEST_F(ResourceFiles, DamagedFilesAreRefused)
{
    HCreateResFile(0, 0, plan.data());
    std::vector<char> good = ReadAll(dir.file("PLAN.PL&"));
    struct Case { const char* name; size_t offset; std::vector<uint8_t> bytes; bool deleted; } cases[] = {
        {"MapPastEnd", 4, {0x00, 0x10, 0x00, 0x00}, false},
        {"MapLength", 12, {0x50, 0x00, 0x00, 0x00}, false},
        {"TypeCount", 256 + 36, {0x10, 0x00, 0x00, 0x00}, false},
        {"WrongMarker", 26, {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"OldMarker", 26, {0x00, 0x00, 0x88, 0xE5, 0x1C, 0xC1, 0x0E, 0x42}, true},
    };
    for (const Case& c : cases) {
        std::vector<char> bad = good;
        size_t markerAt = 18 + size_t(uint8_t(good[16]));
        size_t at = c.offset == 26 ? markerAt : c.offset;
        memcpy(bad.data() + at, c.bytes.data(), c.bytes.size());
        std::ofstream(dir.file("PLAN.PL&"), std::ios::binary).write(bad.data(), std::streamsize(bad.size()));
        EXPECT_EQ(HOpenResFile(0, 0, plan.data(), fsRdWrPerm), -1) << c.name;
        EXPECT_EQ(ResError(), kResBadFile) << c.name;
        EXPECT_EQ(GetPathKind(dir.winFile("PLAN.PL&").c_str()) == 0, c.deleted) << c.name;
        if (!c.deleted) {
            EXPECT_EQ(ReadAll(dir.file("PLAN.PL&")), bad) << c.name;
        }
    }
}

class ModuleResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        module = LoadLibraryA("TbxResTestModule");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override
    {
        if (ref > 0)
            CloseModuleRes(ref);
        FreeLibrary(module);
    }
    HMODULE module = nullptr;
    SInt16 ref = 0;
};

TEST_F(ModuleResources, ListsNamesAndLengthWordsFromAModuleMap)
{
    ref = OpenModuleRes(module);
    ASSERT_GE(ref, 129);
    EXPECT_EQ(CurResFile(), ref);
    Handle list = GetResource(FourCC("STR#"), 128);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Text(list), std::string("one\0two\0\0four\0", 14));
    char name[256];
    SInt16 id;
    ResType type;
    getresinfo(list, &id, &type, name);
    EXPECT_STREQ(name, "Test list");
    Handle styles = Get1Resource(FourCC("CSST"), 128);
    EXPECT_EQ(Text(styles), "hello");
    getresinfo(styles, &id, &type, name);
    EXPECT_STREQ(name, "Styles");
    EXPECT_EQ(Get1Resource(FourCC("CSST"), 129), nullptr);  // its length runs past its end
    EXPECT_EQ(ResError(), resNotFound);
    // Module maps are caches: never written.
    ChangedResource(styles);
    WriteResource(styles);
    EXPECT_EQ(ResError(), kResModuleWrite);
    // With loading off a handle comes back without data, and changing its
    // state must not end the process.
    SetResLoad(false);
    Handle empty = Get1Resource(FourCC("STRS"), 128);
    SetResLoad(true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, nullptr);
    DetachResource(empty);
    EXPECT_EQ(ResError(), noErr);
    MemDisposeHandle(&empty);
}

TEST_F(ModuleResources, PicturesAreTheBitmapOfTheirIdBehindAPictureHeader)
{
    ref = OpenModuleRes(module);
    ASSERT_GE(ref, 129);
    Handle h = GetResource(FourCC("PICT"), 130);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ResError(), noErr);
    ASSERT_EQ(MemHandleSize(h), 24 + 40 + 2 * 12);
    const Picture* pic = reinterpret_cast<const Picture*>(*h);
    EXPECT_EQ(pic->kind, 0);
    EXPECT_EQ(pic->picFrame.right, 3);
    EXPECT_EQ(pic->picFrame.bottom, 2);
    const unsigned char* dib = reinterpret_cast<const unsigned char*>(*h) + 24;
    EXPECT_EQ(dib[0], 40);                            // the bitmap's own header follows
    EXPECT_EQ(dib[40 + 2], 255);                      // first pixel red (BGR)
    EXPECT_EQ(GetResource(FourCC("PICT"), 131), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}

// Releasing a picture deletes the metafile its record names; when that
// fails the release fails, and closing the module map says so.
TEST_F(ModuleResources, AFailedReleaseMakesTheCloseReportThree)
{
    struct Case {
        const char* name;
        SInt16 kind;
        UInt32 metafileToken;
        OSErr result;
    } cases[] = {
        {"BitmapPicturesHoldNoMetafile", 0, 0x7777, noErr},
        {"MetafilePictureWithItsBitsOnly", 1, 0, noErr},
        {"MetafileThatIsNoLongerThere", 1, 0x7777, kResBadFile},
        {"CommentedMetafileThatIsNoLongerThere", 2, 0x7777, kResBadFile},
    };
    for (const Case& c : cases) {
        ref = OpenModuleRes(module);
        ASSERT_GE(ref, 129) << c.name;
        Handle other = NewData("released too");
        AddResource(other, FourCC("TEXT"), 1, nullptr);
        Picture head = {};
        head.kind = c.kind;
        head.metafileToken = c.metafileToken;
        head.bitsOffset = 24;
        Handle pic = MemNewHandle(sizeof head);
        memcpy(*pic, &head, sizeof head);
        AddResource(pic, FourCC("PICT"), 300, nullptr);
        ASSERT_EQ(ResError(), noErr) << c.name;
        CloseModuleRes(ref);
        EXPECT_EQ(ResError(), c.result) << c.name;
        UseResFile(ref);  // the map is gone all the same
        EXPECT_EQ(ResError(), resFNotFound) << c.name;
        ref = 0;
    }
}

TEST_F(ModuleResources, AddOnModulesDoNotFallBackToTheLibraries)
{
    Handle h = nullptr;
    HMODULE own = GetModuleHandleA(nullptr);
    // The test program is the application: a lookup that names it searches
    // the libraries and TBX too; one that names an add-on searches only it.
    EXPECT_TRUE(GetModuleResource(module, MAKEINTRESOURCEA(128), "CSST", 7, nullptr, &h, nullptr));
    EXPECT_EQ(Text(h), "hello");
    MemDisposeHandle(&h);
    EXPECT_FALSE(GetModuleResource(own, MAKEINTRESOURCEA(128), "CSST", 7, nullptr, &h, nullptr));
    // Into the caller's block: at most the size asked for.
    Handle block = NewData("0123456789");
    SInt32 size = 3;
    EXPECT_TRUE(GetModuleResource(module, MAKEINTRESOURCEA(128), "CSST", 0x15, block, &h, &size));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(Text(block), "hel3456789");
    size = 0;
    EXPECT_FALSE(GetModuleResource(module, MAKEINTRESOURCEA(128), "CSST", 0x15, block, &h, &size));
    MemDisposeHandle(&block);
    char text[64];
    EXPECT_EQ(LoadResString(32700, text, sizeof text), 0);
    SetCustomExtResModule(module, true);
    EXPECT_EQ(LoadResString(32700, text, sizeof text), 13);
    EXPECT_STREQ(text, "Module string");
    SetCustomExtResModule(GetModuleHandleA("TBX"), false);  // another module: the slot stays
    EXPECT_EQ(LoadResString(32700, text, sizeof text), 13);
    SetCustomExtResModule(module, false);
    EXPECT_EQ(LoadResString(32700, text, sizeof text), 0);
}

// The national, dialog and help libraries are set once each; the national
// library answers before the application.
TEST(ResourceLibraries, SetOnceAndSearchedBeforeTheApplication)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    Handle list = GetResource(FourCC("STR#"), 128);
    EXPECT_EQ(Text(list), std::string("application\0", 12));
    ReleaseResource(list);
    HMODULE national = SetResLibrary("TbxResTestModule");
    ASSERT_NE(national, nullptr);
    EXPECT_EQ(SetResLibrary("TBX"), nullptr);
    EXPECT_EQ(GetResInstance(), national);  // the first library stays
    list = GetResource(FourCC("STR#"), 128);
    EXPECT_EQ(Text(list), std::string("one\0two\0\0four\0", 14));
    ReleaseResource(list);
    using Setter = HMODULE(TBXAPI*)(const char*);
    for (Setter set : {Setter(SetDlgResLibrary), Setter(SetHelpResLibrary)}) {
        EXPECT_EQ(set("no such library"), nullptr);  // a failed load leaves the slot free
        EXPECT_EQ(set("TbxResTestModule"), national);
        EXPECT_EQ(set("TBX"), nullptr);
    }
}

// A program without its own pattern list 1 gets TBX's five patterns, black
// to white, with their name.
TEST(ResourceLibraries, PatternListOneComesFromTbx)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    Handle patterns = GetResource(FourCC("PAT#"), 1);
    ASSERT_NE(patterns, nullptr);
    std::string bytes = Text(patterns);
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(0, 8), std::string(8, '\xFF'));
    EXPECT_EQ(bytes.substr(32, 8), std::string(8, '\0'));
    char name[256];
    SInt16 id;
    ResType type;
    getresinfo(patterns, &id, &type, name);
    EXPECT_STREQ(name, "Patterns");
    EXPECT_EQ(id, 1);
}

TEST(ModuleRefnums, CountFromOneTwentyNineAndSkipThoseInUse)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    HMODULE self = GetModuleHandleA(nullptr);
    std::vector<SInt16> refs;
    for (int i = 0; i < 128; ++i)
        refs.push_back(OpenModuleRes(self));
    EXPECT_EQ(refs.front(), 129);
    EXPECT_EQ(refs.back(), 256);
    EXPECT_EQ(OpenModuleRes(self), -1);  // all 128 taken
    CloseModuleRes(200);
    EXPECT_EQ(OpenModuleRes(self), 200);  // wraps to 129 and skips those in use
    for (SInt16 r : refs)
        CloseModuleRes(r);
    CloseModuleRes(0);
    EXPECT_EQ(ResError(), kResCloseAppMap);
}

}  // namespace
