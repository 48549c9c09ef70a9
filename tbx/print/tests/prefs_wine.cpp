#include <windows.h>

#include <cstring>
#include <vector>

#include "printfixture.h"

namespace printtest {
namespace {

std::vector<uint8_t> TakePrefs()
{
    SInt32 length = -1;
    Ptr block = nullptr;
    EXPECT_TRUE(GetPrintPrefs(&length, &block));
    std::vector<uint8_t> bytes(block, block + length);
    MemDisposePtr(&block);
    return bytes;
}

SInt32 DevModeSize() { return CurrentDevMode()->dmSize + CurrentDevMode()->dmDriverExtra; }

TEST_F(Printing, PreferencesBringBackThePrinterAndItsSettings)
{
    ASSERT_TRUE(PrOpen());
    CurrentDevMode()->dmOrientation = DMORIENT_LANDSCAPE;
    CurrentDevMode()->dmCopies = 3;
    std::vector<uint8_t> saved = TakePrefs();
    size_t names = std::strlen(kPrinter) + 1 + std::strlen("wineps.drv") + 1 + std::strlen("C:\\tbxprint-port.ps") + 1;
    ASSERT_EQ(saved.size(), names + DevModeSize() + 2);
    EXPECT_EQ(std::memcmp(saved.data() + names, CurrentDevMode(), DevModeSize()), 0);
    EXPECT_EQ(saved[saved.size() - 2], 1);
    EXPECT_EQ(saved.back(), 1);

    // Another printer, then the saved block: the same names and DEVMODE.
    std::strcpy(Name("deviceName"), kOtherPrinter);
    THPrint record = NewRecord();
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    ASSERT_STREQ(reinterpret_cast<char*>(CurrentDevMode()->dmDeviceName), kOtherPrinter);
    EXPECT_TRUE(SetPrintPrefs(SInt32(saved.size()), saved.data()));
    EXPECT_STREQ(Name("deviceName"), kPrinter);
    EXPECT_EQ(Data<UInt8>("validHPrnDevMode"), 1);
    ASSERT_EQ(DevModeSize(), SInt32(saved.size() - names - 2));
    EXPECT_EQ(std::memcmp(saved.data() + names, CurrentDevMode(), DevModeSize()), 0);
    EXPECT_EQ(TakePrefs(), saved);

    // The older form, without marker and validity, counts as valid.
    std::vector<uint8_t> older(saved.begin(), saved.end() - 2);
    Data<UInt8>("validHPrnDevMode") = 0;
    EXPECT_TRUE(SetPrintPrefs(SInt32(older.size()), older.data()));
    EXPECT_EQ(Data<UInt8>("validHPrnDevMode"), 1);

    // A driver of another version: kept, but not handed to Win32.
    std::vector<uint8_t> other = saved;
    other[names + 34] ^= 0x40;  // dmDriverVersion
    EXPECT_TRUE(SetPrintPrefs(SInt32(other.size()), other.data()));
    EXPECT_EQ(Data<UInt8>("validHPrnDevMode"), 0);
    EXPECT_EQ(CurrentDevMode()->dmCopies, 3);
}

TEST_F(Printing, DamagedPreferencesMakeTheDefaultPrinterCurrent)
{
    ASSERT_TRUE(PrOpen());
    std::vector<uint8_t> saved = TakePrefs();
    // The block names the second printer.
    std::vector<uint8_t> second(kOtherPrinter, kOtherPrinter + std::strlen(kOtherPrinter));
    second.insert(second.end(), saved.begin() + std::strlen(kPrinter), saved.end());

    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    std::vector<uint8_t> marker2 = second;
    marker2[marker2.size() - 2] = 2;
    std::vector<uint8_t> cut(second.begin(), second.end() - 3);
    std::vector<uint8_t> unsaved = second;
    std::fill(unsaved.end() - 2 - DevModeSize(), unsaved.end() - 2, 0);
    const Case cases[] = {{"marker 2", marker2}, {"DEVMODE cut short", cut}, {"saved without a DEVMODE", unsaved}};
    for (const Case& c : cases) {
        std::strcpy(Name("deviceName"), kOtherPrinter);
        EXPECT_FALSE(SetPrintPrefs(SInt32(c.block.size()), c.block.data())) << c.what;
        EXPECT_STREQ(Name("deviceName"), kPrinter) << c.what;
    }
    // Good, it takes the second printer.
    ASSERT_TRUE(SetPrintPrefs(SInt32(second.size()), second.data()));
    EXPECT_STREQ(Name("deviceName"), kOtherPrinter);

    // A first name without its end changes nothing at all.
    std::vector<uint8_t> endless(300, 'x');
    EXPECT_FALSE(SetPrintPrefs(SInt32(endless.size()), endless.data()));
    EXPECT_FALSE(SetPrintPrefs(0, second.data()));
    EXPECT_FALSE(SetPrintPrefs(10, nullptr));
    EXPECT_STREQ(Name("deviceName"), kOtherPrinter);

    SInt32 length = 5;
    EXPECT_FALSE(GetPrintPrefs(&length, nullptr));
    EXPECT_EQ(length, 0);
}

TEST_F(Printing, MergeTakesOnlyTheOrientation)
{
    ASSERT_TRUE(PrOpen());
    std::vector<uint8_t> portrait = TakePrefs();
    CurrentDevMode()->dmOrientation = DMORIENT_LANDSCAPE;
    CurrentDevMode()->dmCopies = 2;
    std::vector<uint8_t> landscape = TakePrefs();
    CurrentDevMode()->dmOrientation = DMORIENT_PORTRAIT;
    CurrentDevMode()->dmCopies = 1;

    EXPECT_EQ(MergePrintPrefs(SInt32(portrait.size()), portrait.data()), 1);
    EXPECT_EQ(MergePrintPrefs(SInt32(landscape.size()), landscape.data()), 1);
    EXPECT_EQ(CurrentDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(CurrentDevMode()->dmCopies, 1);

    // Changing it needs the driver, through the open printer; keeping it
    // does not.
    PrClose();
    EXPECT_EQ(MergePrintPrefs(SInt32(landscape.size()), landscape.data()), 1);
    EXPECT_EQ(MergePrintPrefs(SInt32(portrait.size()), portrait.data()), 0);
    EXPECT_EQ(MergePrintPrefs(40, portrait.data()), 0);
    EXPECT_EQ(MergePrintPrefs(0, portrait.data()), 0);
}

TEST_F(Printing, PaperSizeCheckLowersTheResolutionUntilThePageFits)
{
    THPrint record = NewRecord();
    EXPECT_EQ(CheckPaperSize(record), 0xFF);  // no open printer
    EXPECT_EQ(PrError(), -17);
    ASSERT_TRUE(PrOpen());
    PrintDefault(record);
    EXPECT_EQ(CheckPaperSize(record), 0);  // letter fits at 300 dpi

    struct Case {
        const char* paper;
        int quality;
        UInt8 result;
        int finalQuality;
    } cases[] = {
        {"Roll 36 inch", 1200, 1, 600},  // 43200 pixels, 21600 at 600
        {"Roll 36 inch", 600, 0, 600},
        {"Roll 120 inch", 1200, 2, 300},  // still 36000 at 300 dpi
    };
    for (const Case& c : cases) {
        WORD paper = PaperNumber(c.paper);
        ASSERT_NE(paper, 0) << c.paper;
        DEVMODEA* mode = CurrentDevMode();
        mode->dmPaperSize = SHORT(paper);
        mode->dmPrintQuality = SHORT(c.quality);
        mode->dmYResolution = SHORT(c.quality);
        mode->dmFields |= DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
        ASSERT_EQ(SetDevMode(mode), 1);
        ASSERT_EQ(CurrentDevMode()->dmPrintQuality, c.quality) << c.paper;
        EXPECT_EQ(CheckPaperSize(record), c.result) << c.paper << " " << c.quality;
        EXPECT_EQ(PrError(), 0);
        EXPECT_EQ(CurrentDevMode()->dmPrintQuality, c.finalQuality) << c.paper << " " << c.quality;
    }
    EXPECT_EQ(CheckPaperSize(nullptr), 0xFF);
    EXPECT_EQ(PrError(), -17);
}

TEST_F(Printing, DeviceCapabilitiesOfTheCurrentPrinter)
{
    ASSERT_TRUE(PrOpen());
    EXPECT_EQ(GetDevCaps(DC_ENUMRESOLUTIONS, nullptr, nullptr), 3);
    std::vector<LONG> pairs(6);
    ASSERT_EQ(GetDevCaps(DC_ENUMRESOLUTIONS, reinterpret_cast<char*>(pairs.data()), nullptr), 3);
    EXPECT_EQ(pairs[0], 300);
    EXPECT_EQ(pairs[5], 1200);
    EXPECT_EQ(NeedAllColorsToBlack(), 0);
    Data<UInt8>("allColorsToBlack") = 1;
    EXPECT_EQ(NeedAllColorsToBlack(), 1);
    Data<UInt8>("allColorsToBlack") = 0;
    PrClose();
    EXPECT_EQ(SetDevMode(CurrentDevMode()), 0);
}

}  // namespace
}  // namespace printtest
