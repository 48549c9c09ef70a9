#pragma once

// The print record and what is computed from the printer's capabilities,
// without the platform: the record's layout, its 124-byte stored form,
// the page and paper rectangles and the job's progress.

#include <cstddef>
#include <cstdint>

#include "include/tbx_types.h"

// The Toolbox print record.  It lives in memory only (programs keep it in
// a handle, followed by data of their own from sizeof(TPrint) on), and it
// holds two pointers: field order and widths are the Toolbox's, pointers
// are pointer-sized.  Programs that store a record write its 124-byte
// stored form (StorePrintRecord below), never these bytes.
struct TPrInfo {
    SInt16 iDev;
    SInt16 iVRes;
    SInt16 iHRes;
    Rect rPage;
};
struct TPrStl {
    SInt16 wDev;
    SInt16 iPageV;
    SInt16 iPageH;
    SInt8 bPort;
    SInt8 feed;
};
struct TPrXInfo {
    SInt16 iRowBytes;
    SInt16 iBandV;
    SInt16 iBandH;
    SInt16 iDevBytes;
    SInt16 iBands;
    SInt8 bPatScale;
    SInt8 bUlThick;
    SInt8 bUlOffset;
    SInt8 bUlShadow;
    SInt8 scan;
    SInt8 bXInfoX;
};
struct TPrJob {
    SInt16 iFstPage;
    SInt16 iLstPage;
    SInt16 iCopies;
    SInt8 bJDocLoop;
    Boolean fFromUsr;
    void* pIdleProc;
    char* pFileName;   // output file of the job and the abort dialog's text, or null
    SInt16 iFileVol;
    SInt8 bFileVers;
    SInt8 bJobX;
};
struct TPrint {
    SInt16 iPrVersion;
    TPrInfo prInfo;
    Rect rPaper;
    TPrStl prStl;
    TPrInfo prInfoPT;
    TPrXInfo prXInfo;
    TPrJob prJob;
    SInt16 printX[19];
};
static_assert(sizeof(TPrInfo) == 14 && sizeof(TPrStl) == 8 && sizeof(TPrXInfo) == 16);
static_assert(offsetof(TPrint, prInfo) == 2 && offsetof(TPrint, rPaper) == 16 && offsetof(TPrint, prStl) == 24);
static_assert(offsetof(TPrint, prInfoPT) == 32 && offsetof(TPrint, prXInfo) == 46 && offsetof(TPrint, prJob) == 64);
static_assert(offsetof(TPrint, prJob) + offsetof(TPrJob, pIdleProc) == 72);
static_assert(sizeof(void*) != 8 || (offsetof(TPrint, printX) == 96 && sizeof(TPrint) == 136));
typedef TPrint* TPPrint;
typedef TPPrint* THPrint;

namespace prfmt {

// The stored form of a print record: the Toolbox's 124 bytes, little-endian.
// The two pointer slots (72 idle procedure, 76 file name) hold 0 for none
// and 1 for present; a loaded record gets null pointers in both.
constexpr size_t kStoredPrintRecordSize = 124;
void StorePrintRecord(const TPrint& record, uint8_t out[kStoredPrintRecordSize]);
bool LoadPrintRecord(const uint8_t* data, size_t size, TPrint* record);

// The device capabilities a print record is filled from.
struct PrinterMetrics {
    int32_t horzRes, vertRes;          // printable area, device pixels
    int32_t logPixelsX, logPixelsY;
    int32_t offsetX, offsetY;          // physical offsets of the printable area
    int32_t physWidth, physHeight;     // the whole sheet
};
// Sets the fields a fill writes (resolutions, rPage, rPaper, page numbers 1
// and 1, the copies, bJDocLoop 0, the version); nothing else.
void FillRecordFromMetrics(TPrint* record, const PrinterMetrics& m, int16_t driverVersion, int16_t copies);

// Progress of a job through its pages.
struct JobPages {
    int32_t first, last, current;
    double fraction;
};
void OpenPageProgress(JobPages* job);   // halfway through the current page
void ClosePageProgress(JobPages* job);  // the page done; the next one current

}  // namespace prfmt
