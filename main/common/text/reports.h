// The common library's way to the user and the host: localised and fixed
// texts from string lists, error, warning and report messages built from
// them, timings of long operations and slide reports, all sent through
// callbacks that the host registers with OUSetEnv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct FileDefRec;

typedef void (*OUErrorTextProc)(const char* text);
typedef void (*OUMessageTextProc)(const char* text, int32_t extra);
typedef int32_t (*OUReportLineProc)(const char* text);
typedef int32_t (*OUDebugProc)(const char* text);
typedef int32_t (*OUStringProc)(char* buffer, int32_t list, int32_t index);
typedef int32_t (*OUSysErrorTextProc)(int32_t code, char* buffer);
typedef int32_t (*OUAppendTimeTextProc)(uint32_t time, char* buffer);
typedef int32_t (*OUBeepProc)(int32_t number);
typedef uint32_t (*OUTickProc)();
typedef uint32_t (*OUTimeProc)();
typedef int32_t (*OUTimeStrProc)(char* buffer);

constexpr int kOUBufferSize = 256;

// One argument of a message text: a number or a text.
struct OUArg {
    OUArg(int32_t v) : number(v) {}
    OUArg(const char* t) : text(t ? t : "") {}
    int64_t number = 0;
    const char* text = nullptr;
};

// Formats a message from a string-list text.  The text comes from the
// national resource library, so it is never handed to printf: only the
// conversions d i u x X c s and %% are honoured (with flags, width,
// precision and h/l sizes); each takes the next argument as it is, a
// missing argument gives nothing, and the result is always terminated.
void OUFormat(char* buffer, size_t size, const char* format, std::initializer_list<OUArg> args);

int16_t OUSetEnv(OUErrorTextProc error, OUMessageTextProc message, OUReportLineProc report, OUDebugProc debug,
                 OUStringProc fixString, OUStringProc locString, OUSysErrorTextProc sysErrorText,
                 OUAppendTimeTextProc appendTime, OUBeepProc beep, OUTickProc tick, OUTimeProc time,
                 OUTimeStrProc timeStr);
int16_t OUSetReportFlags(int16_t flags);

int32_t OUGetLocString(char* buffer, int32_t list, int32_t index);
int32_t OUGetFixString(char* buffer, int32_t list, int32_t index);
int32_t OUGetSysErrorText(int32_t code, char* buffer);
int32_t OUAppendTimeText(uint32_t time, char* buffer);
int32_t OUBeep(int32_t number);
uint32_t OUGetTick();
uint32_t OUGetTime();
int32_t OUGetTimeStr(char* buffer);

int16_t OUReportToHost(const char* text);
int16_t OUMessageToHost(const char* text);
int16_t OUKSPPrint(const char* text);
int32_t OUReport(const char* text);
int32_t OUDebug(const char* text);

int16_t OUError(int16_t number);
int16_t OUErrorValue(int16_t number, int32_t value);
int16_t OUWarning(int16_t number);
int16_t OUsysError(int16_t number, int16_t code);
int16_t OUcgError(int16_t number, int16_t value);
int16_t OUcgWarning(int16_t number, int16_t value);
int16_t OUErrorWithText(int16_t number, const char* text);
int32_t OUMemoryReport(int32_t level, const char* text, int32_t number);
// Formats list/index with the arguments and sends it as an error report
// (the form the virtual memory blocks use for their bad-index texts).
int16_t OUReportFormatted(int32_t prefixList, int32_t prefixIndex, int32_t list, int32_t index,
                          std::initializer_list<OUArg> args);

int16_t OUInitWarnings();
int16_t OUReadWarning(const FileDefRec* file, int32_t a, int32_t b);
int16_t OUReadError(const FileDefRec* file, int32_t a, int32_t b, int32_t c);
void OUClearWarningTotal();
int32_t OUGetWarningTotal();

int16_t OReportBegTime(uint32_t time);
void OUReportTimeOf(uint32_t time, int16_t index);
void OUTimeText(int16_t index, uint32_t* time, char* buffer);
void OUFormatDuration(uint32_t start, uint32_t end, int16_t firstIndex, char* buffer);
void OReportTime(int32_t steps, uint32_t start, uint32_t end, bool showBegin, bool withLine);
void OUReportResult(int16_t code);
void OUReportElapsed(int32_t steps, uint32_t start, bool withLine);
void OUReportProcessStats(int32_t steps, uint32_t start, bool withLine, int32_t countA, int32_t countB,
                          int32_t extraA, int32_t extraB, int32_t extraC, int32_t countC, int32_t countD,
                          const char* name);
void OReportSlideBegin(bool firstFrame, const char* name, int32_t first, int32_t last, uint32_t time);
void OReportSlideEnd(int32_t first, int32_t lastWanted, int32_t lastDone, const char* name, uint32_t start);
bool OReportInSlide();
