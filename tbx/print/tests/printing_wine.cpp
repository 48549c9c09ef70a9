#include <windows.h>

#include <cstring>
#include <string>

#include "include/emulation.h"
#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/text.h"
#include "loopdriver.h"
#include "pixels.h"
#include "printfixture.h"

namespace printtest {
namespace {

std::string ItemText(HWND dialog, int item)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, item, text, sizeof text);
    return text;
}

HWND Frame() { return Data<HWND>("hFrameWnd"); }

TEST_F(Printing, StartTakesTheDefaultPrinterAndErrorsClearWhenRead)
{
    ASSERT_TRUE(PrOpen());
    EXPECT_STREQ(Name("deviceName"), kPrinter);
    EXPECT_STREQ(Name("driverName"), "wineps.drv");
    EXPECT_STREQ(Name("outputName"), "C:\\tbxprint-port.ps");
    EXPECT_EQ(Data<UInt8>("validHPrnDevMode"), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(CurrentDevMode()->dmDeviceName), kPrinter);

    PrSetError(-17);
    EXPECT_EQ(PrError(), -17);
    EXPECT_EQ(PrError(), 0);

    // A printer that left the system: the default printer takes its place.
    std::strcpy(Name("deviceName"), "Printer That Went");
    EXPECT_TRUE(PrOpen());
    EXPECT_STREQ(Name("deviceName"), kPrinter);
}

TEST_F(Printing, DefaultRecordDescribesThePrinterAndLeavesTheProgramsBytes)
{
    THPrint record = NewRecord(8);
    std::memset(*record, 0x5A, sizeof(TPrint) + 8);
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    ASSERT_EQ(PrError(), 0);
    HDC ic = CreateICA("wineps.drv", kPrinter, nullptr, CurrentDevMode());
    ASSERT_NE(ic, nullptr);
    const TPrint& r = **record;
    EXPECT_EQ(r.prInfo.iHRes, GetDeviceCaps(ic, LOGPIXELSX));
    EXPECT_EQ(r.prInfo.iVRes, 300);
    int offsetX = GetDeviceCaps(ic, PHYSICALOFFSETX), offsetY = GetDeviceCaps(ic, PHYSICALOFFSETY);
    ASSERT_GT(offsetX, 0);
    EXPECT_EQ(r.prInfo.rPage.top, 0);
    EXPECT_EQ(r.prInfo.rPage.right, GetDeviceCaps(ic, HORZRES));
    EXPECT_EQ(r.prInfo.rPage.bottom, GetDeviceCaps(ic, VERTRES));
    EXPECT_EQ(r.rPaper.top, -offsetY);
    EXPECT_EQ(r.rPaper.left, -offsetX);
    EXPECT_EQ(r.rPaper.right, GetDeviceCaps(ic, PHYSICALWIDTH) - offsetX);
    EXPECT_EQ(r.rPaper.bottom, 3300 - offsetY);  // letter at 300 dpi
    DeleteDC(ic);
    EXPECT_EQ(r.iPrVersion, SInt16(CurrentDevMode()->dmDriverVersion));
    EXPECT_EQ(r.prJob.iFstPage, 1);
    EXPECT_EQ(r.prJob.iLstPage, 1);
    EXPECT_EQ(r.prJob.iCopies, 1);
    EXPECT_EQ(r.prStl.wDev, 0);   // cleared before the fill
    EXPECT_EQ(r.printX[18], 0);
    const unsigned char* own = reinterpret_cast<unsigned char*>(*record) + sizeof(TPrint);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(own[i], 0x5A) << i;

    // The same printer: only the rectangles are refreshed, false.
    (*record)->prStl.wDev = 77;
    (*record)->prInfo.rPage = {};
    EXPECT_FALSE(PrValidate(record));
    EXPECT_EQ(PrError(), 0);
    EXPECT_EQ((*record)->prStl.wDev, 77);
    EXPECT_GT((*record)->prInfo.rPage.right, 0);

    // Another printer chosen outside the record: defaults, true.
    std::strcpy(Name("deviceName"), kOtherPrinter);
    ASSERT_TRUE(PrOpen());
    EXPECT_TRUE(PrValidate(record));
    EXPECT_EQ((*record)->prStl.wDev, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(CurrentDevMode()->dmDeviceName), kOtherPrinter);

    PrintDefault(nullptr);
    EXPECT_EQ(PrError(), -17);
}

TEST_F(Printing, JobWritesItsPagesToTheFile)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string out = folder.winFile("plan.ps");
    std::string name = out;
    (*record)->prJob.pFileName = name.data();
    (*record)->prJob.iLstPage = 2;

    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(PrError(), 0);
    EXPECT_EQ(Data<QDGlobals>("qd").thePort, port);
    EXPECT_EQ(port->portKind, kPortPrinter);
    EXPECT_EQ(std::memcmp(&port->portRect, &(*record)->prInfo.rPage, sizeof(Rect)), 0);
    EXPECT_FALSE(IsWindowEnabled(Frame()));
    for (const char* words : {"Ground floor", "First floor"}) {
        PrOpenPage(port, nullptr);
        ASSERT_EQ(PrError(), 0);
        MMoveTo(100, 200);
        MLineTo(2000, 200);
        drawstring(words);
        PrClosePage(port);
        ASSERT_EQ(PrError(), 0);
    }
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_TRUE(IsWindowEnabled(Frame()));
    EXPECT_NE(Data<QDGlobals>("qd").thePort, port);
    EXPECT_EQ(FindDialog(1), nullptr);

    std::string ps = ReadFile(folder.file("plan.ps"));
    ASSERT_EQ(ps.rfind("%!PS-Adobe", 0), 0u) << ps.substr(0, 64);
    EXPECT_NE(ps.find("%%Title: TbxPrintProbe"), std::string::npos);
    EXPECT_NE(ps.find("%%Pages: 2"), std::string::npos);
    EXPECT_NE(ps.find("%%Page: 2 2"), std::string::npos);
    EXPECT_NE(ps.find("lineto"), std::string::npos);
}

TEST_F(Printing, BitmapsReachThePage)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string name = folder.winFile("bitmap.ps");
    (*record)->prJob.pFileName = name.data();

    GWorldPtr world = nullptr;
    Rect bounds = {0, 0, 40, 60};
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), 0);
    SetGWorld(world, nullptr);
    RGBColor red = {0xFFFF, 0, 0};
    RGBForeColor(&red);
    PaintRect(&bounds);

    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    PrOpenPage(port, nullptr);
    Rect onPage = {300, 300, 700, 900};
    CopyBits(&world->portBits, &port->portBits, &bounds, &onPage, srcCopy, nullptr);
    PrClosePage(port);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    DisposeGWorld(world);

    std::string ps = ReadFile(folder.file("bitmap.ps"));
    size_t page = ps.find("%%Page: 1 1");
    ASSERT_NE(page, std::string::npos);
    EXPECT_NE(ps.find("image", page), std::string::npos) << ps.substr(page, 2000);
}

TEST_F(Printing, AbortDialogFollowsThePages)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string name = folder.winFile("Drawings") + "\\Residential Projects\\Housing Estate Ground Floor Plan.PS";
    CreateDirectoryA(folder.winFile("Drawings").c_str(), nullptr);
    CreateDirectoryA((folder.winFile("Drawings") + "\\Residential Projects").c_str(), nullptr);
    (*record)->prJob.pFileName = name.data();
    (*record)->prJob.iFstPage = 3;
    (*record)->prJob.iLstPage = 5;

    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    HWND dialog = FindDialog(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), Frame());
    // In the top-right corner of the main window's client area.
    RECT self, client;
    GetWindowRect(dialog, &self);
    HWND main = Data<HWND>("hMainWnd");
    GetClientRect(main, &client);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(self.right, client.right);
    EXPECT_EQ(self.top, client.top);
    EXPECT_EQ(ItemText(dialog, 3), "3");
    EXPECT_EQ(ItemText(dialog, 4), "5");
    EXPECT_EQ(ItemText(dialog, 5), "3");
    // The name, lower-cased and shortened to its item.
    std::string shown = ItemText(dialog, 2);
    EXPECT_EQ(shown.rfind("z:\\...\\", 0), 0u) << shown;
    EXPECT_NE(shown.find(".ps"), std::string::npos) << shown;
    EXPECT_LT(shown.size(), name.size());
    EXPECT_EQ(shown.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << shown;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 6)));  // only the place of the bar

    PrOpenPage(port, nullptr);
    PrClosePage(port);
    EXPECT_EQ(ItemText(dialog, 5), "4");
    // A third of the bar is filled with the caption colour.
    RECT bar;
    GetWindowRect(GetDlgItem(dialog, 6), &bar);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bar), 2);
    HDC dc = GetDC(dialog);
    COLORREF filled = GetSysColor(COLOR_ACTIVECAPTION);
    int y = (bar.top + bar.bottom) / 2, width = bar.right - bar.left;
    EXPECT_EQ(GetPixel(dc, bar.left + 3, y), filled);
    EXPECT_NE(GetPixel(dc, bar.left + width / 2, y), filled);
    ReleaseDC(dialog, dc);

    for (int page = 4; page <= 5; ++page) {
        PrOpenPage(port, nullptr);
        PrClosePage(port);
    }
    EXPECT_EQ(ItemText(dialog, 5), "5");
    dc = GetDC(dialog);
    EXPECT_EQ(GetPixel(dc, bar.right - 4, y), filled);
    ReleaseDC(dialog, dc);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(Printing, AbortDialogNamesPrinterAndPortWithoutAFile)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    HWND dialog = FindDialog(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, 2), std::string(kPrinter) + " on C:\\tbxprint-port.ps");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, 2, WM_GETFONT, 0, 0)), Data<HFONT>("hSmallFont"));
    // Cancelled before anything is printed: nothing is spooled.
    Data<SInt32>("bUserAbort") = 1;
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
}

TEST_F(Printing, CancelButtonAbortsTheJob)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string name = folder.winFile("cancelled.ps");
    (*record)->prJob.pFileName = name.data();
    (*record)->prJob.iLstPage = 100;
    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    HWND dialog = FindDialog(1);
    ASSERT_NE(dialog, nullptr);

    swtest::LoopDriver drive;
    drive.Wait(60).Post(GetDlgItem(dialog, 1), BM_CLICK, 0, 0);
    drive.Start();
    int pages = 0;
    SInt16 error = 0;
    while (pages < 100 && error == 0) {
        PrOpenPage(port, nullptr);
        error = PrError();
        if (error == 0) {
            PrClosePage(port);
            error = PrError();
            Sleep(10);
        }
        ++pages;
    }
    EXPECT_TRUE(drive.Finished());
    EXPECT_EQ(error, iPrAbort);
    EXPECT_EQ(Data<SInt32>("bUserAbort"), 1);
    EXPECT_LT(pages, 100);
    // Every further page call reports the cancel.
    PrOpenPage(port, nullptr);
    EXPECT_EQ(PrError(), iPrAbort);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);  // AbortDoc succeeded
    EXPECT_TRUE(IsWindowEnabled(Frame()));

    // The next job starts uncancelled, here on the caller's own port.
    GrafPort own = {};
    port = PrOpenDoc(record, &own, nullptr);
    ASSERT_EQ(port, &own);
    EXPECT_EQ(Data<SInt32>("bUserAbort"), 0);
    EXPECT_NE(own.hDC, nullptr);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_EQ(own.hDC, nullptr);
    EXPECT_NE(Data<QDGlobals>("qd").thePort, &own);
}

TEST_F(Printing, WithoutAbortDialogNothingCancels)
{
    Data<SInt32>("noPrnAbortDlg") = 1;
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string name = folder.winFile("quiet.ps");
    (*record)->prJob.pFileName = name.data();
    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(FindDialog(1), nullptr);
    PrOpenPage(port, nullptr);
    PaintRect(&(*record)->prInfo.rPage);
    PrClosePage(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_EQ(Data<SInt32>("bUserAbort"), 0);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_NE(ReadFile(folder.file("quiet.ps")).find("%%Page: 1 1"), std::string::npos);
    Data<SInt32>("noPrnAbortDlg") = 0;
}

TEST_F(Printing, AnErrorDuringTheJobFailsIt)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    std::string name = folder.winFile("failed.ps");
    (*record)->prJob.pFileName = name.data();

    // The cancel code alone does not fail a job.
    GrafPtr port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    PrOpenPage(port, nullptr);
    PrClosePage(port);
    PrSetError(iPrAbort);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), 0);
    EXPECT_NE(ReadFile(folder.file("failed.ps")).find("%%EOF"), std::string::npos);

    // Any other error does: neither EndDoc nor AbortDoc, -17.
    DeleteFileA(name.c_str());
    port = PrOpenDoc(record, nullptr, nullptr);
    ASSERT_NE(port, nullptr);
    PrOpenPage(port, nullptr);
    PrSetError(-17);
    PrClosePage(port);
    PrCloseDoc(port);
    EXPECT_EQ(PrError(), -17);
    EXPECT_TRUE(IsWindowEnabled(Frame()));
    EXPECT_EQ(ReadFile(folder.file("failed.ps")).find("%%EOF"), std::string::npos);

    // Page calls on a port that is not printing.
    GrafPort idle = {};
    PrOpenPage(&idle, nullptr);
    EXPECT_EQ(PrError(), -17);
    PrClosePage(&idle);
    EXPECT_EQ(PrError(), -17);
}

TEST_F(Printing, SetupDialogChangesThePrinter)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);

    // Cancelled: nothing changes.
    swtest::LoopDriver cancel;
    HWND seen = nullptr;
    cancel.Wait(100).Call([&] { seen = FindDialog(2); }).Call([&] {
        // Without its identity the dialog is found by class, and the test fails.
        PostMessageA(seen ? seen : FindWindowA("#32770", nullptr), WM_COMMAND, IDCANCEL, 0);
    });
    cancel.Start();
    EXPECT_FALSE(PrStlDialog(record));
    EXPECT_TRUE(cancel.Finished());
    cancel.Stop();
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));

    // The other printer chosen and confirmed: it becomes current and the
    // record is valid for it.
    swtest::LoopDriver confirm;
    confirm.Wait(100).Call([&] {
        HWND dialog = FindDialog(2);
        HWND printers = GetDlgItem(dialog, 0x470);  // the dialog's printer list
        SendMessageA(printers, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(kOtherPrinter));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), reinterpret_cast<LPARAM>(printers));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    })
        .Wait(3000).Call([] { PostMessageA(FindWindowA("#32770", nullptr), WM_COMMAND, IDCANCEL, 0); });
    confirm.Start();
    (*record)->prInfo.iHRes = 0;
    EXPECT_TRUE(PrStlDialog(record));
    EXPECT_EQ(confirm.Ran(), 1u);
    confirm.Stop();
    EXPECT_EQ((*record)->prInfo.iHRes, 300);
    EXPECT_STREQ(Name("deviceName"), kOtherPrinter);
    EXPECT_EQ(Data<UInt8>("validHPrnDevMode"), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(CurrentDevMode()->dmDeviceName), kOtherPrinter);

    EXPECT_FALSE(PrStlDialog(nullptr));
}

TEST_F(Printing, GeneralCallsReportResolutionsAndOrientation)
{
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);

    TGetRslBlk resolutions = {};
    resolutions.iOpCode = getRslDataOp;
    resolutions.lReserved = 99;
    PrGeneral(&resolutions);
    EXPECT_EQ(PrError(), 0);
    EXPECT_EQ(resolutions.iError, 0);
    EXPECT_EQ(resolutions.lReserved, 0);
    EXPECT_EQ(resolutions.iRgType, 1);
    ASSERT_EQ(resolutions.iRslRecCnt, 3);
    EXPECT_EQ(resolutions.rgRslRec[2].iXRsl, 1200);
    EXPECT_EQ(resolutions.rgRslRec[2].iYRsl, 1200);

    TSetRslBlk set = {};
    set.iOpCode = setRslOp;
    set.hPrint = record;
    set.iXRsl = set.iYRsl = 600;
    PrGeneral(&set);
    EXPECT_EQ(PrError(), 0);
    EXPECT_EQ(set.iError, 0);
    EXPECT_EQ((*record)->prInfo.iHRes, 600);
    EXPECT_EQ(CurrentDevMode()->dmPrintQuality, 600);

    TGetRotnBlk rotation = {};
    rotation.iOpCode = getRotnOp;
    PrGeneral(&rotation);
    EXPECT_EQ(rotation.fLandscape, 0);
    CurrentDevMode()->dmOrientation = DMORIENT_LANDSCAPE;
    PrGeneral(&rotation);
    EXPECT_EQ(rotation.fLandscape, 1);

    TGnlData other = {};
    other.iOpCode = 3;
    PrGeneral(&other);
    EXPECT_EQ(other.iError, 2);
    EXPECT_EQ(PrError(), 0);
    PrGeneral(nullptr);
    EXPECT_EQ(PrError(), -192);

    // Forty resolutions: the block holds the first 27.
    std::strcpy(Name("deviceName"), kManyResolutionsPrinter);
    ASSERT_TRUE(PrOpen());
    ASSERT_STREQ(Name("deviceName"), kManyResolutionsPrinter);
    TGetRslBlk many = {};
    many.iOpCode = getRslDataOp;
    many.rgRslRec[26] = {-1, -1};
    PrGeneral(&many);
    EXPECT_EQ(many.iError, 0);
    ASSERT_EQ(many.iRslRecCnt, 27);
    EXPECT_EQ(many.rgRslRec[0].iXRsl, 100);
    EXPECT_EQ(many.rgRslRec[26].iXRsl, 750);
    EXPECT_EQ(many.rgRslRec[26].iYRsl, 750);

    // Without a printer every block is refused.
    Name("deviceName")[0] = 0;
    PrGeneral(&rotation);
    EXPECT_EQ(rotation.iError, -1);
    EXPECT_EQ(PrError(), -192);
}

}  // namespace
}  // namespace printtest
