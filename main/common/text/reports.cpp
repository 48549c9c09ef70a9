#include "reports.h"

#include "filedef.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Callbacks {
    OUErrorTextProc error;
    OUMessageTextProc message;
    OUReportLineProc report;
    OUDebugProc debug;
    OUStringProc fixString;
    OUStringProc locString;
    OUSysErrorTextProc sysErrorText;
    OUAppendTimeTextProc appendTime;
    OUBeepProc beep;
    OUTickProc tick;
    OUTimeProc time;
    OUTimeStrProc timeStr;
} cb;

int16_t reportFlags = 3;
int32_t warningsReported = 0;
int32_t warningTotal = 0;
bool inSlide = false;

// The text of list/index formatted with the arguments; the callback's
// placeholder text, unformatted, when the string is missing.
std::string LocText(int32_t list, int32_t index, std::initializer_list<OUArg> args, size_t size = kOUBufferSize)
{
    char format[kOUBufferSize] = {};
    if (!(OUGetLocString(format, list, index) & 0xFF))
        return std::string(format, strnlen(format, sizeof format));
    std::string out(size, '\0');
    OUFormat(out.data(), size, format, args);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void Report(int32_t list, int32_t index, std::initializer_list<OUArg> args = {})
{
    OUReport(LocText(list, index, args).c_str());
}

}  // namespace

void OUFormat(char* buffer, size_t size, const char* format, std::initializer_list<OUArg> args)
{
    if (!buffer || size == 0)
        return;
    std::string out;
    const OUArg* next = args.begin();
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string spec = "%";
        while (*p && std::strchr("-+ #0", *p))
            spec += *p++;
        for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
            if (++digits <= 3)
                spec += *p;
        if (*p == '.') {
            spec += *p++;
            for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
                if (++digits <= 3)
                    spec += *p;
        }
        while (*p == 'h' || *p == 'l' || *p == 'L')
            ++p;
        const char conversion = *p;
        if (!conversion || !std::strchr("diuxXcs", conversion)) {
            out.append(start, size_t(p - start));  // not a conversion: kept as written
            continue;
        }
        ++p;
        if (next == args.end())
            continue;
        const OUArg& arg = *next++;
        char piece[1100];
        if (conversion == 's' || (arg.text && conversion != 'c')) {
            std::snprintf(piece, sizeof piece, (spec + "s").c_str(),
                          arg.text ? arg.text : std::to_string(arg.number).c_str());
        } else if (conversion == 'c') {
            std::snprintf(piece, sizeof piece, (spec + "c").c_str(), arg.text ? arg.text[0] : int(arg.number));
        } else {
            std::snprintf(piece, sizeof piece, (spec + "ll" + conversion).c_str(), static_cast<long long>(arg.number));
        }
        out += piece;
    }
    size_t length = out.size() < size ? out.size() : size - 1;
    std::memcpy(buffer, out.data(), length);
    buffer[length] = 0;
}

int16_t OUSetEnv(OUErrorTextProc error, OUMessageTextProc message, OUReportLineProc report, OUDebugProc debug,
                 OUStringProc fixString, OUStringProc locString, OUSysErrorTextProc sysErrorText,
                 OUAppendTimeTextProc appendTime, OUBeepProc beep, OUTickProc tick, OUTimeProc time,
                 OUTimeStrProc timeStr)
{
    cb = {error, message, report, debug, fixString, locString, sysErrorText, appendTime, beep, tick, time, timeStr};
    return 0;
}

int16_t OUSetReportFlags(int16_t flags)
{
    int16_t old = reportFlags;
    reportFlags = flags;
    return old;
}

int32_t OUGetLocString(char* buffer, int32_t list, int32_t index)
{
    return cb.locString ? cb.locString(buffer, list, index) & 0xFF : 0;
}

int32_t OUGetFixString(char* buffer, int32_t list, int32_t index)
{
    return cb.fixString ? cb.fixString(buffer, list, index) & 0xFF : 0;
}

int32_t OUGetSysErrorText(int32_t code, char* buffer)
{
    return cb.sysErrorText ? cb.sysErrorText(code, buffer) & 0xFF : 0;
}

int32_t OUAppendTimeText(uint32_t time, char* buffer) { return cb.appendTime ? cb.appendTime(time, buffer) : 0; }
int32_t OUBeep(int32_t number) { return cb.beep ? cb.beep(number) : 0; }
uint32_t OUGetTick() { return cb.tick ? cb.tick() : 0; }
uint32_t OUGetTime() { return cb.time ? cb.time() : 0; }
int32_t OUGetTimeStr(char* buffer) { return cb.timeStr ? cb.timeStr(buffer) : 0; }

int16_t OUReportToHost(const char* text)
{
    if (cb.error)
        cb.error(text);
    return kErrReported;
}

int16_t OUMessageToHost(const char* text)
{
    if (cb.message)
        cb.message(text, 0);
    return kErrReported;
}

int16_t OUKSPPrint(const char* text)
{
    OUReportToHost(text);
    return 0;
}

int32_t OUReport(const char* text) { return (reportFlags & 1) && cb.report ? cb.report(text) : 0; }
int32_t OUDebug(const char* text) { return (reportFlags & 2) && cb.debug ? cb.debug(text) : 0; }

int16_t OUError(int16_t number) { return OUMessageToHost(LocText(2006, number, {}).c_str()); }

int16_t OUErrorValue(int16_t number, int32_t value)
{
    return OUMessageToHost(LocText(2006, number, {value}).c_str());
}

int16_t OUWarning(int16_t number) { return OUReportToHost(LocText(2006, number, {}).c_str()); }

int16_t OUsysError(int16_t number, int16_t code)
{
    if (number == kErrReported || number == kErrCancelled)
        return number;
    if (code == kErrReported || code == kErrCancelled)
        return code;
    char system[kOUBufferSize] = {};
    OUGetSysErrorText(code, system);
    return OUMessageToHost(LocText(2006, number, {int32_t(code), system}, 1024).c_str());
}

int16_t OUcgError(int16_t number, int16_t value)
{
    return OUReportToHost(LocText(2005, number, {int32_t(value)}).c_str());
}

int16_t OUcgWarning(int16_t number, int16_t value)
{
    OUReport(LocText(2005, number, {int32_t(value)}).c_str());
    return kErrReported;
}

int16_t OUErrorWithText(int16_t number, const char* text)
{
    std::string message = LocText(2005, number, {}) + (text ? text : "");
    return OUReportToHost(message.substr(0, kOUBufferSize - 1).c_str());
}

int32_t OUMemoryReport(int32_t level, const char* text, int32_t number)
{
    if (level < 5)
        return 0;
    OUMessageToHost(LocText(2005, 1, {level, text, int32_t(int16_t(number))}).c_str());
    return 1;
}

int16_t OUReportFormatted(int32_t prefixList, int32_t prefixIndex, int32_t list, int32_t index,
                          std::initializer_list<OUArg> args)
{
    std::string message = LocText(prefixList, prefixIndex, {}) + LocText(list, index, args);
    return OUReportToHost(message.substr(0, kOUBufferSize - 1).c_str());
}

int16_t OUInitWarnings()
{
    warningsReported = 0;
    return 0;
}

int16_t OUReadWarning(const FileDefRec* file, int32_t a, int32_t b)
{
    if (warningsReported > 5)
        return kErrReported;
    if (warningsReported < 5)
        OUReportToHost(LocText(2006, 1, {a, b, file ? file->name : ""}).c_str());
    else
        OUReportToHost(LocText(2006, 3, {}).c_str());
    ++warningsReported;
    ++warningTotal;
    return kErrReported;
}

int16_t OUReadError(const FileDefRec* file, int32_t a, int32_t b, int32_t c)
{
    const char* name = file ? file->name : "";
    if (c != 0)
        return OUReportToHost(LocText(2006, 2, {a, b, name, c}).c_str());
    return OUReportToHost(LocText(2006, 1, {a, b, name}).c_str());
}

void OUClearWarningTotal() { warningTotal = 0; }
int32_t OUGetWarningTotal() { return warningTotal; }

void OUTimeText(int16_t index, uint32_t* time, char* buffer)
{
    *time = OUGetTime();
    std::string caption = LocText(2015, index, {});
    std::snprintf(buffer, kOUBufferSize, "%s", caption.c_str());
    OUAppendTimeText(*time, buffer);
}

void OUReportTimeOf(uint32_t time, int16_t index)
{
    char buffer[kOUBufferSize];
    std::snprintf(buffer, sizeof buffer, "%s", LocText(2015, index, {}).c_str());
    OUAppendTimeText(time, buffer);
    OUReport(buffer);
}

int16_t OReportBegTime(uint32_t time)
{
    OUReportTimeOf(time, 1);
    return 0;
}

void OUFormatDuration(uint32_t start, uint32_t end, int16_t firstIndex, char* buffer)
{
    const int32_t s = int32_t(end - start);
    const int32_t hours = s / 3600, minutes = (s - 3600 * hours) / 60, seconds = s - 3600 * hours - 60 * minutes;
    std::string text = hours > 0     ? LocText(2015, firstIndex, {hours, minutes, seconds})
                       : minutes > 0 ? LocText(2015, firstIndex + 1, {minutes, seconds})
                                     : LocText(2015, firstIndex + 2, {seconds});
    std::snprintf(buffer, kOUBufferSize, "%s", text.c_str());
}

void OReportTime(int32_t steps, uint32_t start, uint32_t end, bool showBegin, bool withLine)
{
    if (showBegin && steps > 1)
        OReportBegTime(start);
    if (withLine)
        Report(2015, 6);
    if (steps > 1)
        OUReportTimeOf(end, 2);
    char duration[kOUBufferSize];
    OUFormatDuration(start, end, 3, duration);
    OUReport(duration);
}

void OUReportResult(int16_t code)
{
    if (code == 0)
        return;
    if (code == kErrCancelled)
        Report(2015, 6);
    else
        Report(2015, 19, {int32_t(code)});
}

void OUReportElapsed(int32_t steps, uint32_t start, bool withLine)
{
    const uint32_t now = OUGetTime();
    if (steps < 1 && now - start < 60)
        return;
    if (steps > 1)
        OReportBegTime(start);
    OReportTime(steps, start, now, false, withLine);
    if (steps > 1)
        Report(2015, 7);
}

void OUReportProcessStats(int32_t steps, uint32_t start, bool withLine, int32_t countA, int32_t countB,
                          int32_t extraA, int32_t extraB, int32_t extraC, int32_t countC, int32_t countD,
                          const char* name)
{
    const uint32_t now = OUGetTime();
    if (steps < 1 && now - start < 60)
        return;
    Report(2015, 7);
    Report(2016, 8, {name});
    Report(2016, 1, {countA, countB, countC, countD});
    if (extraA > 0 || extraB > 0 || extraC > 0)
        Report(2016, 2, {extraA, extraB, extraC});
    OReportTime(steps, start, now, true, withLine);
    Report(2015, 7);
}

void OReportSlideBegin(bool firstFrame, const char* name, int32_t first, int32_t last, uint32_t time)
{
    if (firstFrame)
        Report(2021, 1);
    Report(2021, firstFrame ? 11 : 1);
    OUReport((LocText(2021, 3, {}) + (name ? name : "")).c_str());
    OUReportTimeOf(time, 14);
    if (first == last)
        Report(2021, 4, {first});
    else
        Report(2021, 5, {first, last, last - first + 1});
    Report(2015, 7);
    inSlide = true;
}

void OReportSlideEnd(int32_t first, int32_t lastWanted, int32_t lastDone, const char* name, uint32_t start)
{
    const uint32_t now = OUGetTime();
    OUReportTimeOf(now, 15);
    char duration[kOUBufferSize];
    OUFormatDuration(start, now, 16, duration);
    OUReport(duration);
    if (first == lastDone)
        Report(2021, 6, {first});
    if (first < lastDone) {
        if (lastDone < lastWanted)
            Report(2021, 7, {first, lastDone, lastDone - first + 1});
        else
            Report(2021, 8, {first, lastWanted, lastWanted - first + 1});
    }
    if (first == lastDone && name)
        OUReport((LocText(2021, 9, {}) + name).c_str());
    Report(2021, 2);
    inSlide = false;
}

bool OReportInSlide() { return inSlide; }
