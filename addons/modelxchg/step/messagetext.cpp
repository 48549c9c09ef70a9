#include "messagetext.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "stephost.h"
#include "stepreport.h"

MessageText::MessageText()
{
    text.SetGrowth(256, 256);
}

MessageText& MessageText::Log()
{
    static MessageText log;
    return log;
}

void MessageText::Setup()
{
    MessageText& log = Log();
    log.text.Clear();
    log.lineComplete = false;
    log.lines = 0;
    StepReport::SetCallback(StepReport::ToMessageLog);
}

void MessageText::Teardown()
{
    MessageText& log = Log();
    if (log.text.Length() > 0)
        log.EndLine();
    StepReport::SetCallback(nullptr);
}

MessageText& MessageText::AddLine(const char* t)
{
    text.Append(t);
    const StepHost& host = CurrentStepHost();
    if (host.hasEnvironment() && lineComplete) {
        if (text.Length() > 0) {
            host.writeReport(text.CStr(), false, true);
            ++lines;
            // A log that grew for one long line gives the storage back.
            if (text.Capacity() > 1024) {
                text.ReleaseStorage();
                text.Reserve(256);
            } else {
                text.Clear();
            }
        }
        lineComplete = false;
    }
    return *this;
}

MessageText& MessageText::EndLine()
{
    lineComplete = true;
    return AddLine("\n");
}

MessageText& MessageText::AddText(const char* t)
{
    if (!t)
        return *this;
    // Lines end at line feeds; a carriage return separates only in a rest
    // that holds no line feed.
    std::string rest(t);
    for (;;) {
        size_t cut = rest.find('\n');
        if (cut == std::string::npos)
            cut = rest.find('\r');
        if (cut == std::string::npos)
            break;
        lineComplete = true;
        AddLine(rest.substr(0, cut).c_str());
        rest.erase(0, cut + 1);
    }
    return AddLine(rest.c_str());
}

MessageText& MessageText::AddLocString(int32_t index)
{
    return AddText(CurrentStepHost().locString(index));
}

namespace {

template <typename... A>
std::string Format(const char* format, A... args)
{
    char piece[128];
    std::snprintf(piece, sizeof piece, format, args...);
    return piece;
}

}  // namespace

MessageText& MessageText::AddChar(char c) { return AddText(Format("%c", c).c_str()); }
MessageText& MessageText::AddShort(int16_t v) { return AddText(Format("%d", int(v)).c_str()); }
MessageText& MessageText::AddInt(int32_t v) { return AddText(Format("%d", int(v)).c_str()); }
MessageText& MessageText::AddLong(int32_t v) { return AddText(Format("%ld", long(v)).c_str()); }
MessageText& MessageText::AddUInt(uint32_t v) { return AddText(Format("%lu", static_cast<unsigned long>(v)).c_str()); }
MessageText& MessageText::AddReal(double v) { return AddText(Format("%g", v).c_str()); }

MessageText& MessageText::AddVector(double x, double y, double z)
{
    return AddText(Format("(%0.10f, %0.10f, %0.10f)", x, y, z).c_str());
}
