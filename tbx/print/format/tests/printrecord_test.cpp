#include <gtest/gtest.h>

#include <cstring>

#include "printrecord.h"

namespace {

TEST(PrintRecord, StoredFormKeepsTheToolboxBytesAndTokensForPointers)
{
    TPrint record = {};
    record.iPrVersion = 0x0102;
    record.prInfo.rPage = {-1, -2, 3000, 2400};
    record.rPaper = {-75, -75, 3225, 2625};
    record.prXInfo.bXInfoX = 7;
    record.prJob.iFstPage = 3;
    record.prJob.iLstPage = 5;
    record.prJob.bJDocLoop = 2;
    record.prJob.fFromUsr = 1;
    char name[] = "c:\\out.ps";
    record.prJob.pFileName = name;
    record.prJob.iFileVol = -2;
    record.prJob.bJobX = 9;
    record.printX[0] = 0x1111;
    record.printX[18] = 0x7654;

    uint8_t stored[prfmt::kStoredPrintRecordSize];
    std::memset(stored, 0xEE, sizeof stored);
    prfmt::StorePrintRecord(record, stored);
    // Little-endian Toolbox offsets.
    EXPECT_EQ(stored[0], 0x02);
    EXPECT_EQ(stored[1], 0x01);
    EXPECT_EQ(stored[8], 0xFF);   // rPage.top -1
    EXPECT_EQ(stored[14], 0x60);  // rPage.right 2400 = 0x0960
    EXPECT_EQ(stored[15], 0x09);
    EXPECT_EQ(stored[61], 7);
    EXPECT_EQ(stored[62], 0);  // padding before prJob
    EXPECT_EQ(stored[64], 3);
    EXPECT_EQ(stored[66], 5);
    EXPECT_EQ(stored[70], 2);
    EXPECT_EQ(stored[71], 1);
    const uint8_t idle[4] = {0, 0, 0, 0}, file[4] = {1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(stored + 72, idle, 4), 0);
    EXPECT_EQ(std::memcmp(stored + 76, file, 4), 0);
    EXPECT_EQ(stored[80], 0xFE);
    EXPECT_EQ(stored[81], 0xFF);
    EXPECT_EQ(stored[83], 9);
    EXPECT_EQ(stored[84], 0x11);
    EXPECT_EQ(stored[120], 0x54);
    EXPECT_EQ(stored[121], 0x76);
    EXPECT_EQ(stored[122], 0);
    EXPECT_EQ(stored[123], 0);

    TPrint loaded;
    ASSERT_TRUE(prfmt::LoadPrintRecord(stored, sizeof stored, &loaded));
    EXPECT_EQ(loaded.prJob.pFileName, nullptr);  // a stored address means nothing
    loaded.prJob.pFileName = name;
    EXPECT_EQ(std::memcmp(&loaded, &record, sizeof record), 0);
    EXPECT_FALSE(prfmt::LoadPrintRecord(stored, sizeof stored - 1, &loaded));
}

TEST(PrintRecord, FillTakesPageAndPaperFromTheOffsets)
{
    TPrint record = {};
    record.prJob.iFileVol = 44;  // a fill writes only its own fields
    // 300 dpi letter with a quarter-inch margin.
    prfmt::FillRecordFromMetrics(&record, {2400, 3000, 300, 310, 75, 75, 2550, 3300}, 1, 4);
    EXPECT_EQ(record.iPrVersion, 1);
    EXPECT_EQ(record.prInfo.iHRes, 300);
    EXPECT_EQ(record.prInfo.iVRes, 310);
    const Rect page = record.prInfo.rPage, paper = record.rPaper;
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.bottom, 3000);
    EXPECT_EQ(page.right, 2400);
    EXPECT_EQ(paper.top, -75);
    EXPECT_EQ(paper.left, -75);
    EXPECT_EQ(paper.bottom, 3225);
    EXPECT_EQ(paper.right, 2475);
    EXPECT_EQ(record.prJob.iFstPage, 1);
    EXPECT_EQ(record.prJob.iLstPage, 1);
    EXPECT_EQ(record.prJob.iCopies, 4);
    EXPECT_EQ(record.prJob.iFileVol, 44);

    // No offset: the page starts at zero; a huge sheet stays in range.
    prfmt::FillRecordFromMetrics(&record, {43200, 57600, 1200, 1200, 0, 0, 43200, 57600}, 1, 1);
    EXPECT_EQ(record.prInfo.rPage.top, 0);
    EXPECT_EQ(record.prInfo.rPage.right, 32767);
    EXPECT_EQ(record.rPaper.bottom, 32767);
}

TEST(PrintRecord, PagesFromThreeToFive)
{
    prfmt::JobPages job = {3, 5, 3, 0.0};
    prfmt::OpenPageProgress(&job);
    EXPECT_DOUBLE_EQ(job.fraction, 0.5 / 3);
    prfmt::ClosePageProgress(&job);
    EXPECT_DOUBLE_EQ(job.fraction, 1.0 / 3);
    EXPECT_EQ(job.current, 4);
    prfmt::OpenPageProgress(&job);
    EXPECT_DOUBLE_EQ(job.fraction, 0.5);
    prfmt::ClosePageProgress(&job);
    prfmt::OpenPageProgress(&job);
    prfmt::ClosePageProgress(&job);
    EXPECT_EQ(job.current, 5);
    EXPECT_DOUBLE_EQ(job.fraction, 1.0);

    // A last page before the first: one page, never a division by zero.
    prfmt::JobPages odd = {4, 3, 4, 0.0};
    prfmt::ClosePageProgress(&odd);
    EXPECT_DOUBLE_EQ(odd.fraction, 1.0);
    EXPECT_EQ(odd.current, 4);
}

}  // namespace
