#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "client.h"
#include "clipformat.h"
#include "emfrecords.h"
#include "include/scrap.h"

// The scrap through Wine's clipboard.  The clipboard is shared by every
// test process of the prefix: each case holds the named turn.

namespace {

class Scrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        turn = CreateMutexA(nullptr, FALSE, "TbxClipboardTurn");
        ASSERT_NE(turn, nullptr);
        DWORD wait = WaitForSingleObject(turn, 60000);
        ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED_0);
        static bool started = false;
        if (!started) {
            ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
            InitGraf(nullptr);
            started = true;
        }
        RegisterScrapFormats();
        ASSERT_EQ(ZeroScrap(), 0);
    }
    void TearDown() override
    {
        if (turn) {
            ReleaseMutex(turn);
            CloseHandle(turn);
        }
        for (Handle& h : handles)
            MemDisposeHandle(&h);
    }
    Handle NewHandle(int32_t size = 0)
    {
        handles.push_back(MemNewHandle(size, 0));
        return handles.back();
    }
    // Puts raw bytes on the clipboard under a format, as another program would.
    static void PutForeign(UINT format, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        EXPECT_TRUE(SetClipboardData(format, block));
        CloseClipboard();
    }
    HANDLE turn = nullptr;
    std::vector<Handle> handles;
};

}  // namespace

TEST_F(Scrap, TextGoesOutPlainAndComesBackWithItsZero)
{
    ASSERT_EQ(PutScrap(5, FourCC("TEXT"), "hello"), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(block);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "hello");  // no length word before it
    GlobalUnlock(block);
    CloseClipboard();

    SInt32 offset = -1;
    EXPECT_EQ(GetScrap(nullptr, FourCC("TEXT"), &offset), 6);
    EXPECT_EQ(offset, 0);
    Handle h = NewHandle();
    ASSERT_EQ(GetScrap(h, FourCC("TEXT"), &offset), 6);
    EXPECT_EQ(MemHandleSize(h), 6);
    EXPECT_STREQ(*h, "hello");
}

TEST_F(Scrap, ArgumentsAndMissingDataAreRefused)
{
    SInt32 offset;
    EXPECT_EQ(PutScrap(-1, FourCC("TEXT"), "x"), -110);
    EXPECT_EQ(PutScrap(1, FourCC("TEXT"), nullptr), -110);
    EXPECT_EQ(PutScrap(0, FourCC("PICT"), "x"), -110);
    EXPECT_EQ(GetScrap(nullptr, FourCC("TEXT"), nullptr), -110);
    EXPECT_EQ(GetScrap(nullptr, FourCC("TEXT"), &offset), -108);  // emptied
    EXPECT_EQ(GetScrap(nullptr, FourCC("PICT"), &offset), -102);
    EXPECT_EQ(GetScrap(nullptr, FourCC("NONE"), &offset), -102);  // never registered
}

TEST_F(Scrap, UnknownTypeIsRegisteredByItsLettersWithALengthWord)
{
    const char data[] = {1, 2, 3, 0, 5, 6, 7};
    ASSERT_EQ(PutScrap(sizeof data, FourCC("ABCD"), data), 0);
    UINT format = RegisterClipboardFormatA("ABCD");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(format);
    ASSERT_TRUE(block);
    ASSERT_GE(GlobalSize(block), 4 + sizeof data);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    uint32_t length;
    std::memcpy(&length, bytes, 4);
    EXPECT_EQ(length, sizeof data);
    EXPECT_EQ(std::memcmp(bytes + 4, data, sizeof data), 0);
    GlobalUnlock(block);
    CloseClipboard();

    SInt32 offset;
    Handle h = NewHandle(100);
    ASSERT_EQ(GetScrap(h, FourCC("ABCD"), &offset), SInt32(sizeof data));
    ASSERT_EQ(MemHandleSize(h), SInt32(sizeof data));
    EXPECT_EQ(std::memcmp(*h, data, sizeof data), 0);
}

TEST_F(Scrap, ForeignBlocksAreCheckedAgainstTheirLength)
{
    ASSERT_NE(RegisterDataType(FourCC("DAT1"), "Probe Data One"), 0u);
    UINT format = RegisterClipboardFormatA("Probe Data One");
    SInt32 offset;
    PutForeign(format, {200, 0, 0, 0, 1, 2, 3});  // says 200 bytes, holds 3
    EXPECT_EQ(GetScrap(nullptr, FourCC("DAT1"), &offset), -102);
    PutForeign(format, {1, 2});
    EXPECT_EQ(GetScrap(nullptr, FourCC("DAT1"), &offset), -102);
    // Plan data comes without a length word.
    ASSERT_NE(RegisterDataType(FourCC("PLAN"), "Stonewyn Plan"), 0u);
    PutForeign(RegisterClipboardFormatA("Stonewyn Plan"), {0x42, 0xD1, 9, 9, 9});
    Handle h = NewHandle();
    ASSERT_EQ(GetScrap(h, FourCC("PLAN"), &offset), 5);
    EXPECT_EQ(uint8_t((*h)[1]), 0xD1);
}

TEST_F(Scrap, OwnFormatsAreExportedUnderTheirNames)
{
    HMODULE tbx = GetModuleHandleA("TBX");
    struct Format {
        const char* exported;
        const char* name;
    } formats[] = {{"CF_PICTCOMMENT", "Auxiliary Picture Data"}, {"CF_BWDATA", "Stonewyn Data"},
                   {"CF_SLDATA", "Sheetloom Data"}};
    for (const Format& f : formats) {
        const UINT* id = reinterpret_cast<const UINT*>(GetProcAddress(tbx, f.exported));
        ASSERT_TRUE(id) << f.exported;
        EXPECT_EQ(*id, RegisterClipboardFormatA(f.name)) << f.exported;
    }
}

TEST_F(Scrap, TheTypeTableHoldsThirtyTypes)
{
    RegisterScrapFormats();  // empties the table
    for (int i = 0; i < 30; ++i) {
        char name[16];
        wsprintfA(name, "Probe Type %d", i);
        ASSERT_NE(RegisterDataType(FourCC("T000") + OSType(i), name), 0u) << i;
    }
    EXPECT_EQ(RegisterDataType(FourCC("XTRA"), "Probe Type Extra"), 0u);
    // A type already there takes its new format rather than a slot.
    EXPECT_EQ(RegisterDataType(FourCC("T000"), "Probe Type Again"), RegisterClipboardFormatA("Probe Type Again"));
    // Putting an unknown type needs a slot too.
    EXPECT_EQ(PutScrap(1, FourCC("ZZZZ"), "z"), -102);
    RegisterScrapFormats();
}

namespace {

UINT PictCommentFormat()
{
    return RegisterClipboardFormatA("Auxiliary Picture Data");
}

// A recorded picture of the frame with a filled rectangle and, if asked,
// two comments.
PicHandle Record(Rect frame, bool comments)
{
    PicHandle pic = OpenPicture(&frame);
    if (!pic)
        return nullptr;
    if (comments) {
        Handle data = MemNewHandle(3, 0);
        std::memcpy(*data, "abc", 3);
        PicComment(100, 3, data);
        PicComment(101, 0, nullptr);
        MemDisposeHandle(&data);
    }
    Rect r = {10, 10, 40, 60};
    PaintRect(&r);
    ClosePicture();
    return pic;
}

std::vector<uint8_t> BytesOf(Handle h)
{
    return std::vector<uint8_t>(*h, *h + MemHandleSize(h));
}

// A metafile of another program, its frame given in 0.01 mm.
HENHMETAFILE ForeignMetafile(RECT frame)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 0, 0, 50, 50);
    return CloseEnhMetaFile(dc);
}

BITMAPINFOHEADER DibHeaderOf(HANDLE block)
{
    BITMAPINFOHEADER h = {};
    if (block && GlobalSize(block) >= sizeof h) {
        std::memcpy(&h, GlobalLock(block), sizeof h);
        GlobalUnlock(block);
    }
    return h;
}

}  // namespace

TEST_F(Scrap, PictureWithCommentsGoesOutInThreeFormsAndComesBack)
{
    PicHandle pic = Record({0, 0, 100, 200}, true);
    ASSERT_TRUE(pic);
    handles.push_back(reinterpret_cast<Handle>(pic));
    std::vector<uint8_t> original = BytesOf(reinterpret_cast<Handle>(pic));
    ASSERT_EQ((*pic)->kind, 2);
    SInt32 offset = (*pic)->bitsOffset;
    ASSERT_EQ(PutScrap(SInt32(original.size()), FourCC("PICT"), *pic), 0);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(GetClipboardData(CF_ENHMETAFILE));
    BITMAPINFOHEADER dib = DibHeaderOf(GetClipboardData(CF_DIB));
    EXPECT_EQ(dib.biWidth, 200);
    EXPECT_EQ(dib.biHeight, 100);
    HANDLE comments = GetClipboardData(PictCommentFormat());
    ASSERT_TRUE(comments);
    uint32_t length = 0;
    std::memcpy(&length, GlobalLock(comments), 4);
    GlobalUnlock(comments);
    EXPECT_EQ(length, uint32_t(offset));
    CloseClipboard();

    SInt32 at;
    Handle h = NewHandle();
    SInt32 size = GetScrap(h, FourCC("PICT"), &at);
    ASSERT_GT(size, offset);
    EXPECT_EQ(GetScrap(nullptr, FourCC("PICT"), &at), size);
    std::vector<uint8_t> pasted = BytesOf(h);
    PicHandle back = reinterpret_cast<PicHandle>(h);
    EXPECT_EQ((*back)->kind, 2);
    EXPECT_EQ((*back)->bitsOffset, offset);
    EXPECT_EQ((*back)->metafileToken, 0u);
    EXPECT_EQ(std::memcmp(pasted.data() + 24, original.data() + 24, size_t(offset) - 24), 0);  // the comments
    EXPECT_TRUE(picfmt::CheckMetafile(pasted.data() + offset, pasted.size() - size_t(offset)).ok);
}

TEST_F(Scrap, LargePictureIsRenderedAtScreenSize)
{
    HDC screen = GetDC(nullptr);
    scrapfmt::Extent display = {GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
    ReleaseDC(nullptr, screen);
    PicHandle pic = Record({0, 0, SInt16(display.height + 300), SInt16(2 * display.width)}, false);
    ASSERT_TRUE(pic);
    handles.push_back(reinterpret_cast<Handle>(pic));
    ASSERT_EQ(PutScrap(MemHandleSize(reinterpret_cast<Handle>(pic)), FourCC("PICT"), *pic), 0);
    scrapfmt::Extent expected = scrapfmt::FitToScreen({2 * display.width, display.height + 300}, display);
    ASSERT_TRUE(OpenClipboard(nullptr));
    BITMAPINFOHEADER dib = DibHeaderOf(GetClipboardData(CF_DIB));
    EXPECT_FALSE(GetClipboardData(PictCommentFormat()));  // kind 1 has no head to carry
    CloseClipboard();
    EXPECT_EQ(dib.biWidth, expected.width);
    EXPECT_EQ(dib.biHeight, expected.height);
}

TEST_F(Scrap, ForeignMetafileBecomesAPictureWithItsOwnFrame)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, ForeignMetafile({0, 0, 25400, 12700}));  // 254 by 127 mm
    CloseClipboard();
    SInt32 at;
    Handle h = NewHandle();
    SInt32 size = GetScrap(h, FourCC("PICT"), &at);
    ASSERT_GT(size, 24);
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    EXPECT_EQ((*pic)->kind, 1);
    EXPECT_EQ((*pic)->bitsOffset, 24);
    EXPECT_EQ((*pic)->picFrame.right, 720);
    EXPECT_EQ((*pic)->picFrame.bottom, 360);
    Rect frame;
    GetMetaFilePicFrame(pic, &frame);
    EXPECT_EQ(frame.right, 720);
}

TEST_F(Scrap, DamagedPictureHeadIsRefused)
{
    picfmt::PictureHeader head{};
    head.kind = 2;
    head.bitsOffset = 5000;  // past the 30 bytes that come
    head.metafileToken = 7;
    std::vector<uint8_t> block(4 + 30, 0);
    uint32_t length = 30;
    std::memcpy(block.data(), &length, 4);
    std::memcpy(block.data() + 4, &head, sizeof head);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, ForeignMetafile({0, 0, 1000, 1000}));
    CloseClipboard();
    PutForeign(PictCommentFormat(), block);
    SInt32 at;
    Handle h = NewHandle(8);
    EXPECT_EQ(GetScrap(h, FourCC("PICT"), &at), -102);
    EXPECT_EQ(MemHandleSize(h), 8);  // untouched

    // A sound head from another program keeps its comments, not its token.
    head.bitsOffset = 30;
    std::memcpy(block.data() + 4, &head, sizeof head);
    const uint8_t comment[6] = {1, 0, 0, 0, 0, 0};
    std::memcpy(block.data() + 28, comment, 6);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, ForeignMetafile({0, 0, 1000, 1000}));
    CloseClipboard();
    PutForeign(PictCommentFormat(), block);
    ASSERT_GT(GetScrap(h, FourCC("PICT"), &at), 30);
    EXPECT_EQ((*reinterpret_cast<PicHandle>(h))->bitsOffset, 30);
    EXPECT_EQ((*reinterpret_cast<PicHandle>(h))->metafileToken, 0u);
}

TEST_F(Scrap, BitmapPicturesTravelAsDIBs)
{
    // A 2 by 2 true-colour bitmap picture.
    std::vector<uint8_t> record(24 + 40 + 16, 0);
    picfmt::DibHeader dib{};
    dib.size = 40, dib.width = 2, dib.height = 2, dib.planes = 1, dib.bitCount = 24;
    std::memcpy(record.data() + 24, &dib, sizeof dib);
    record[24 + 40] = 0xAB;
    ASSERT_EQ(PutScrap(SInt32(record.size()), FourCC("PICT"), record.data()), 0);
    SInt32 at;
    Handle h = NewHandle();
    EXPECT_EQ(GetScrap(h, FourCC("PICT"), &at), 40 + 16);
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    EXPECT_EQ((*pic)->kind, 0);
    EXPECT_EQ((*pic)->transferMode, 64);
    EXPECT_EQ((*pic)->picFrame.right, 2);
    EXPECT_EQ(uint8_t((*h)[24 + 40]), 0xAB);

    // Damage on either side is refused.
    record[24 + 14] = 7;  // bit count 7
    EXPECT_EQ(PutScrap(SInt32(record.size()), FourCC("PICT"), record.data()), -102);
    std::vector<uint8_t> torn(record.begin() + 24, record.begin() + 24 + 20);
    ASSERT_EQ(ZeroScrap(), 0);
    PutForeign(CF_DIB, torn);
    EXPECT_EQ(GetScrap(h, FourCC("PICT"), &at), -102);
    // An unknown kind.
    record[18] = 9;
    EXPECT_EQ(PutScrap(SInt32(record.size()), FourCC("PICT"), record.data()), -1);
}
