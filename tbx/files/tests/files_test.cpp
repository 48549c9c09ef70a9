#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "include/files.h"

#include "countedtext.h"

#include "client.h"
#include "tempfolder.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using filestest::PStr;
using filestest::Put;
using filestest::Str;
std::string Get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        SInt32 parent = 0;
        ASSERT_TRUE(InsertDirectory(dir.winPath().c_str(), &vol, &dirID, &parent, nullptr));
    }
    void TearDown() override
    {
        // The lock is a read-only attribute: clear it so the folder can go.
        for (const std::string& f : locked)
            SetFileAttributesA(dir.winFile(f).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    bool Has(const std::string& name) { return GetPathKind(dir.winFile(name).c_str()) != 0; }
    swtest::TempFolder dir;
    SInt16 vol = 0;
    SInt32 dirID = 0;
    std::vector<std::string> locked;
};

TEST_F(Files, CreateOpenWriteReadAndPosition)
{
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(vol, dirID, PStr("data.bin"), &spec), fnfErr);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(Str(spec.name), "data.bin");
    ASSERT_EQ(FSpCreate(&spec, FourCC("TEST"), FourCC("DATA"), 0), noErr);
    EXPECT_EQ(FSpCreate(&spec, FourCC("TEST"), FourCC("DATA"), 0), dupFNErr);
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
    SInt32 count = 10;
    EXPECT_EQ(FSWrite(ref, &count, "0123456789"), noErr);
    SInt32 pos = -1, eof = -1;
    EXPECT_EQ(GetFPos(ref, &pos), noErr);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(SetFPos(ref, fsFromStart, 25), posErr);  // past the end: at the end
    GetFPos(ref, &pos);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(SetFPos(ref, fsFromMark, -12), posErr);
    EXPECT_EQ(SetFPos(ref, fsFromLEOF, -4), noErr);
    char buf[16] = {};
    count = 8;
    EXPECT_EQ(FSRead(ref, &count, buf), eofErr);
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(buf, "6789");
    count = -1;
    EXPECT_EQ(FSRead(ref, &count, buf), paramErr);
    EXPECT_EQ(count, 0);
    count = 6;
    EXPECT_EQ(Allocate(ref, &count), noErr);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(SetEOF(ref, 3), noErr);
    EXPECT_EQ(GetEOF(ref, &eof), noErr);
    EXPECT_EQ(eof, 3);
    EXPECT_EQ(FSClose(ref), noErr);
    EXPECT_EQ(FSClose(ref), fnOpnErr);
    EXPECT_EQ(GetEOF(ref, &eof), fnOpnErr);
    EXPECT_EQ(Get(dir.file("data.bin")), "012");
}

TEST_F(Files, ReferenceNumbersAreReusedAndRunOut)
{
    Put(dir.file("f"), "x");
    std::vector<SInt16> refs;
    SInt16 ref = 0;
    OSErr err;
    while ((err = HOpen(vol, dirID, PStr("f"), fsRdPerm, &ref)) == noErr)
        refs.push_back(ref);
    EXPECT_EQ(err, tmfoErr);
    EXPECT_EQ(refs.size(), 127u);  // numbers 1 to 127; 0 stays the application's map
    EXPECT_EQ(AllocRefnum(SInt16(dirID), "g", 0, fsRdPerm), -1);
    FSClose(refs[4]);
    ASSERT_EQ(HOpen(vol, dirID, PStr("f"), fsRdPerm, &ref), noErr);
    EXPECT_EQ(ref, refs[4]);
    refs[4] = ref;
    for (SInt16 r : refs)
        EXPECT_EQ(FSClose(r), noErr);
}

TEST_F(Files, NamesResolveFromVolumeDirectoryAndFolder)
{
    char path[MAX_PATH];
    std::string root = dir.winPath().substr(0, 2);
    struct Case { SInt16 v; SInt32 d; std::string name; std::string expected; } cases[] = {
        {SInt16(-dirID), 999, "X.TXT", dir.winFile("X.TXT")},
        {0, -dirID, "X.TXT", dir.winFile("X.TXT")},
        {vol, 0, "X.TXT", root + "\\X.TXT"},
        {vol, dirID, "sub\\..\\X.TXT", dir.winFile("X.TXT")},
        {0, 0, dir.winFile("Y.TXT"), dir.winFile("Y.TXT")},
    };
    for (const Case& c : cases) {
        FSSpec spec;
        FSMakeFSSpec(c.v, c.d, PStr(c.name), &spec);
        ASSERT_TRUE(GetFilePath(spec.vRefNum, spec.parID, spec.name, path)) << c.name;
        EXPECT_STREQ(path, c.expected.c_str()) << c.name;
    }
    ASSERT_TRUE(GetDirectory(vol, 0, path));
    EXPECT_EQ(std::string(path), root + "\\");
    EXPECT_EQ(HOpen(0x7FFF, 0, PStr("X"), fsRdPerm, nullptr), nsvErr);
}

TEST_F(Files, NamesTooLongAreRefusedNotCut)
{
    std::string name63(63, 'a'), name100(100, 'a');
    Put(dir.file(name63), "short one");
    Put(dir.file(name100), "long one");
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(vol, dirID, PStr(name63), &spec), noErr);
    EXPECT_EQ(Str(spec.name), name63);
    // Cut to 63 it would name the other file.
    EXPECT_EQ(FSMakeFSSpec(vol, dirID, PStr(name100), &spec), bdNamErr);
    EXPECT_EQ(spec.name[0], 0);
    EXPECT_EQ(HCreate(vol, dirID, PStr(std::string(250, 'b')), 0, 0), bdNamErr);
}

TEST_F(Files, TheLockHoldsEvenForAnAdministrator)
{
    Put(dir.file("locked.txt"), "keep");
    Put(dir.file("locked.tx&"), "res");
    locked = {"locked.txt", "moved.txt"};
    ASSERT_EQ(HSetFLock(vol, dirID, PStr("locked.txt")), noErr);
    SInt16 ref = 0;
    EXPECT_EQ(HOpen(vol, dirID, PStr("locked.txt"), fsRdWrPerm, &ref), permErr);
    EXPECT_EQ(HDelete(vol, dirID, PStr("locked.txt")), fBsyErr);
    EXPECT_TRUE(Has("locked.tx&"));  // nothing went before the refusal
    EXPECT_EQ(HRename(vol, dirID, PStr("locked.txt"), PStr("moved.txt")), fsRnErr);
    HParamBlockRec pb = {};
    pb.fileParam.ioVRefNum = vol;
    pb.fileParam.ioDirID = dirID;
    PStr lockedName("locked.txt");
    pb.fileParam.ioNamePtr = const_cast<StringPtr>(static_cast<ConstStr255Param>(lockedName));
    ASSERT_EQ(PBHGetFInfoSync(&pb), noErr);
    EXPECT_EQ(pb.fileParam.ioFlAttrib & 1, 1);
    ASSERT_EQ(HOpen(vol, dirID, PStr("locked.txt"), fsRdPerm, &ref), noErr);
    FSClose(ref);
    ASSERT_EQ(HRstFLock(vol, dirID, PStr("locked.txt")), noErr);
    EXPECT_EQ(HDelete(vol, dirID, PStr("locked.txt")), noErr);
    EXPECT_FALSE(Has("locked.txt"));
    EXPECT_FALSE(Has("locked.tx&"));
    EXPECT_EQ(HDelete(vol, dirID, PStr("locked.txt")), fnfErr);
}

TEST_F(Files, RenameAndMoveCarryTheCompanionAndNeverReplace)
{
    Put(dir.file("PLAN.PLN"), "plan");
    Put(dir.file("PLAN.PL&"), "resources");
    Put(dir.file("OTHER.PLN"), "other");
    EXPECT_EQ(HRename(vol, dirID, PStr("PLAN.PLN"), PStr("OTHER.PLN")), dupFNErr);
    EXPECT_EQ(Get(dir.file("OTHER.PLN")), "other");
    ASSERT_EQ(HRename(vol, dirID, PStr("PLAN.PLN"), PStr("HOUSE.PLN")), noErr);
    EXPECT_EQ(Get(dir.file("HOUSE.PLN")), "plan");
    EXPECT_EQ(Get(dir.file("HOUSE.PL&")), "resources");
    EXPECT_FALSE(Has("PLAN.PL&"));

    SInt32 sub = 0;
    ASSERT_EQ(DirCreate(vol, dirID, PStr("sub"), &sub), noErr);
    Put(dir.file("sub/HOUSE.PLN"), "there already");
    CMovePBRec mv = {};
    mv.ioVRefNum = vol;
    mv.ioDirID = dirID;
    PStr house("HOUSE.PLN");
    mv.ioNamePtr = const_cast<StringPtr>(static_cast<ConstStr255Param>(house));
    mv.ioNewDirID = sub;
    EXPECT_EQ(PBCatMoveSync(&mv), dupFNErr);
    EXPECT_EQ(Get(dir.file("sub/HOUSE.PLN")), "there already");
    EXPECT_EQ(Get(dir.file("HOUSE.PLN")), "plan");
    PStr newName("MOVED.PLN");
    mv.ioNewName = const_cast<StringPtr>(static_cast<ConstStr255Param>(newName));
    ASSERT_EQ(PBCatMoveSync(&mv), noErr);
    EXPECT_EQ(Get(dir.file("sub/MOVED.PLN")), "plan");
    EXPECT_EQ(Get(dir.file("sub/MOVED.PL&")), "resources");
    EXPECT_FALSE(Has("HOUSE.PLN"));
    EXPECT_FALSE(Has("HOUSE.PL&"));
}

TEST_F(Files, ExchangeSwapsContentsAndCompanions)
{
    Put(dir.file("a.pln"), "content A");
    Put(dir.file("a.pl&"), "resources A");
    Put(dir.file("b.pln"), "content B");
    FSSpec a, b;
    FSMakeFSSpec(vol, dirID, PStr("a.pln"), &a);
    FSMakeFSSpec(vol, dirID, PStr("b.pln"), &b);
    ASSERT_EQ(FSpExchangeFiles(&a, &b), noErr);
    EXPECT_EQ(Get(dir.file("a.pln")), "content B");
    EXPECT_EQ(Get(dir.file("b.pln")), "content A");
    EXPECT_EQ(Get(dir.file("b.pl&")), "resources A");
    EXPECT_FALSE(Has("a.pl&"));
    EXPECT_EQ(FSpExchangeFiles(nullptr, &b), ioErr);
    FSSpec missing;
    FSMakeFSSpec(vol, dirID, PStr("none.pln"), &missing);
    EXPECT_EQ(FSpExchangeFiles(&a, &missing), fnfErr);
    EXPECT_EQ(Get(dir.file("a.pln")), "content B");
}

// The calls that take a constant name leave it as the caller gave it;
// only the parameter-block call reports the last component back.
TEST_F(Files, FileInfoLeavesAConstantNameUntouched)
{
    CreateDirectoryA(dir.winFile("sub").c_str(), nullptr);
    Put(dir.file("sub/X.TXT"), "x");
    PStr name("sub\\X.TXT");
    FInfo info = {};
    EXPECT_EQ(HGetFInfo(vol, dirID, name, &info), noErr);
    EXPECT_EQ(Str(name), "sub\\X.TXT");
    FSSpec spec = {};
    spec.vRefNum = vol;
    spec.parID = dirID;
    std::memcpy(spec.name, name.bytes.data(), name.bytes.size());
    EXPECT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(Str(spec.name), "sub\\X.TXT");
    Put(dir.file("sub/Y.TXT"), "y");
    PStr other("sub\\Y.TXT");
    EXPECT_EQ(FSpExchangeFilesEx(vol, dirID, name, vol, dirID, other), noErr);
    EXPECT_EQ(Str(name), "sub\\X.TXT");
    EXPECT_EQ(Str(other), "sub\\Y.TXT");

    HParamBlockRec pb = {};
    pb.fileParam.ioVRefNum = vol;
    pb.fileParam.ioDirID = dirID;
    pb.fileParam.ioNamePtr = name.bytes.data();
    EXPECT_EQ(PBHGetFInfoSync(&pb), noErr);
    EXPECT_EQ(Str(name), "X.TXT");
}

TEST_F(Files, CatalogListsFilesAndFoldersWithIds)
{
    Put(dir.file("one.txt"), "1");
    Put(dir.file("two.txt"), "22");
    SInt32 folder = 0;
    ASSERT_EQ(DirCreate(vol, dirID, PStr("folder"), &folder), noErr);
    std::set<std::string> names;
    Str255 name;
    for (SInt16 i = 1;; ++i) {
        CInfoPBRec pb = {};
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioVRefNum = vol;
        pb.hFileInfo.ioDirID = dirID;
        pb.hFileInfo.ioFDirIndex = i;
        OSErr err = PBGetCatInfoSync(&pb);
        if (err != noErr) {
            EXPECT_EQ(err, fnfErr);
            EXPECT_EQ(i, 4);
            break;
        }
        std::string n = Str(name);
        names.insert(n);
        if (n == "folder") {
            EXPECT_EQ(pb.dirInfo.ioFlAttrib, 0x10);
            EXPECT_EQ(pb.dirInfo.ioDrDirID, folder);
            EXPECT_EQ(pb.dirInfo.ioDrParID, dirID);
        } else {
            EXPECT_EQ(pb.hFileInfo.ioFlLgLen, SInt32(n == "one.txt" ? 1 : 2));
            EXPECT_EQ(pb.hFileInfo.ioFlParID, dirID);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"one.txt", "two.txt", "folder"}));
    CInfoPBRec self = {};
    self.dirInfo.ioNamePtr = name;
    self.dirInfo.ioVRefNum = vol;
    self.dirInfo.ioDrDirID = folder;
    self.dirInfo.ioFDirIndex = -1;
    ASSERT_EQ(PBGetCatInfoSync(&self), noErr);
    EXPECT_EQ(Str(name), "folder");
    EXPECT_EQ(self.dirInfo.ioDrParID, dirID);
}

TEST_F(Files, TypesAndCreatorsComeFromNamesAndHeaders)
{
    // An add-on: MZ header with its creator at 44 and its type at 48; a
    // program: a PE header that marks an executable that is no DLL.
    std::string addon(64, '\0'), program(128, '\0');
    for (std::string* s : {&addon, &program}) {
        (*s)[0] = 'M', (*s)[1] = 'Z';
        memcpy(&(*s)[44], "WEIV", 4);
        memcpy(&(*s)[48], " TXE", 4);
    }
    program[60] = 64;
    memcpy(&program[64], "PE\0\0", 4);
    program[64 + 22] = 0x02;  // executable image, not a DLL
    Put(dir.file("tool.apx"), addon);
    Put(dir.file("prog.exe"), program);
    Put(dir.file("plan.pl&"), "res");
    Put(dir.file("text.txt"), "plain");
    Put(dir.file("link.lnk"), "");
    struct Case { const char* name; OSType type; OSType creator; UInt16 flags; } cases[] = {
        {"tool.apx", FourCC("EXT "), FourCC("VIEW"), 0},
        {"prog.exe", FourCC("APPL"), FourCC("VIEW"), 0},
        {"plan.pl&", kUnknownFileCode, kUnknownFileCode, 0},
        {"text.txt", kUnknownFileCode, kUnknownFileCode, 0},
        {"link.lnk", kUnknownFileCode, kUnknownFileCode, kIsAlias},
    };
    for (const Case& c : cases) {
        FInfo info;
        ASSERT_EQ(HGetFInfo(vol, dirID, PStr(c.name), &info), noErr) << c.name;
        EXPECT_EQ(info.fdType, c.type) << c.name;
        EXPECT_EQ(info.fdCreator, c.creator) << c.name;
        EXPECT_EQ(info.fdFlags, c.flags) << c.name;
    }
    FInfo info;
    EXPECT_EQ(HGetFInfo(vol, dirID, PStr("n*.txt"), &info), bdNamErr);  // no wild cards
}

TEST_F(Files, AliasesResolveAndReportMissingFiles)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    Put(dir.file("target.txt"), "t");
    FSSpec spec, back;
    ASSERT_EQ(FSMakeFSSpec(vol, dirID, PStr("target.txt"), &spec), noErr);
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAlias(nullptr, &spec, &alias), noErr);
    char path[300];
    ASSERT_EQ(GetAliasPath(alias, path, sizeof path), noErr);
    EXPECT_EQ(std::string(path), dir.winFile("target.txt"));
    ASSERT_EQ(GetAliasPath(alias, path, 10), noErr);
    EXPECT_EQ(std::string(path), "...et.txt");
    Str255 part;
    ASSERT_EQ(GetAliasInfo(alias, 0, part), noErr);
    EXPECT_EQ(Str(part), "target.txt");
    ASSERT_EQ(GetAliasInfo(alias, -1, part), noErr);
    EXPECT_EQ(Str(part), "Z:");
    EXPECT_EQ(GetAliasInfo(alias, 7, part), paramErr);

    Boolean changed = true;
    ASSERT_EQ(ResolveAlias(nullptr, alias, &back, &changed), noErr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(back.parID, dirID);
    EXPECT_EQ(Str(back.name), "target.txt");
    DeleteFileA(dir.winFile("target.txt").c_str());
    memset(&back, 0, sizeof back);
    EXPECT_EQ(ResolveAlias(nullptr, alias, &back, &changed), fnfErr);
    EXPECT_EQ(back.parID, dirID);
    EXPECT_EQ(Str(back.name), "target.txt");

    Boolean folder = true, aliased = true;
    SInt16 v = vol;
    SInt32 d = dirID;
    Put(dir.file("plain.txt"), "p");
    Str255 n;
    memcpy(n, PStr("plain.txt").bytes.data(), 10);
    EXPECT_EQ(ResolveAliasFileEx(&v, &d, n, true, &folder, &aliased), noErr);
    EXPECT_FALSE(aliased);
    EXPECT_FALSE(folder);
    EXPECT_EQ(d, dirID);
    MemDisposeHandle(&alias);
}

}  // namespace
