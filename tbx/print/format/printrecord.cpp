#include "printrecord.h"

#include <cstring>

namespace prfmt {

namespace {

// Bytes 0 to 71 need no conversion: the same fields at the same offsets.
constexpr size_t kFixedHead = 72;
static_assert(offsetof(TPrint, prJob) + offsetof(TPrJob, pIdleProc) == kFixedHead);

void Put16(uint8_t* at, int16_t v)
{
    at[0] = uint8_t(uint16_t(v));
    at[1] = uint8_t(uint16_t(v) >> 8);
}

int16_t Get16(const uint8_t* at) { return int16_t(uint16_t(at[0] | (at[1] << 8))); }

void Put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

int16_t Clamp16(int64_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

}  // namespace

void StorePrintRecord(const TPrint& record, uint8_t out[kStoredPrintRecordSize])
{
    std::memset(out, 0, kStoredPrintRecordSize);
    std::memcpy(out, &record, kFixedHead);
    Put32(out + 72, record.prJob.pIdleProc ? 1 : 0);
    Put32(out + 76, record.prJob.pFileName ? 1 : 0);
    Put16(out + 80, record.prJob.iFileVol);
    out[82] = uint8_t(record.prJob.bFileVers);
    out[83] = uint8_t(record.prJob.bJobX);
    for (int i = 0; i < 19; ++i)
        Put16(out + 84 + 2 * i, record.printX[i]);
}

bool LoadPrintRecord(const uint8_t* data, size_t size, TPrint* record)
{
    if (!data || !record || size < kStoredPrintRecordSize)
        return false;
    std::memset(record, 0, sizeof *record);
    std::memcpy(record, data, kFixedHead);
    record->prJob.iFileVol = Get16(data + 80);
    record->prJob.bFileVers = SInt8(data[82]);
    record->prJob.bJobX = SInt8(data[83]);
    for (int i = 0; i < 19; ++i)
        record->printX[i] = Get16(data + 84 + 2 * i);
    return true;
}

void FillRecordFromMetrics(TPrint* record, const PrinterMetrics& m, int16_t driverVersion, int16_t copies)
{
    record->iPrVersion = driverVersion;
    record->prInfo.iVRes = Clamp16(m.logPixelsY);
    record->prInfo.iHRes = Clamp16(m.logPixelsX);
    Rect& page = record->prInfo.rPage;
    page.top = m.offsetY > 0 ? 0 : Clamp16(-m.offsetY);
    page.left = m.offsetX > 0 ? 0 : Clamp16(-m.offsetX);
    page.bottom = Clamp16(page.top + m.vertRes);
    page.right = Clamp16(page.left + m.horzRes);
    record->rPaper = {Clamp16(-m.offsetY), Clamp16(-m.offsetX), Clamp16(m.physHeight - m.offsetY),
                      Clamp16(m.physWidth - m.offsetX)};
    record->prJob.iFstPage = 1;
    record->prJob.iLstPage = 1;
    record->prJob.iCopies = copies;
    record->prJob.bJDocLoop = 0;
}

// A last page before the first counts as a job of one page, so that the
// fraction stays between 0 and 1.
static double PageCount(const JobPages& job) { return job.last >= job.first ? double(job.last) - job.first + 1 : 1.0; }

void OpenPageProgress(JobPages* job)
{
    job->fraction = (job->current - job->first + 0.5) / PageCount(*job);
}

void ClosePageProgress(JobPages* job)
{
    job->fraction = (job->current - job->first + 1) / PageCount(*job);
    if (job->current < job->last)
        ++job->current;
}

}  // namespace prfmt
