#include "stepreport.h"

#include <cstdio>
#include <cstring>

#include "messagetext.h"
#include "stepreporttext.h"

namespace {

StepReport* sink = &StepReport::Global();
StepReport::Callback callback = StepReport::Print;

}  // namespace

StepReport& StepReport::Global()
{
    static StepReport global;
    return global;
}

StepReport* StepReport::SetSink(StepReport* s)
{
    StepReport* previous = sink;
    sink = s;
    return previous;
}

StepReport* StepReport::Sink() { return sink; }

StepReport::Callback StepReport::SetCallback(Callback c)
{
    Callback previous = callback;
    callback = c;
    return previous;
}

void StepReport::Send(int32_t number, const char* text)
{
    if (sink)
        sink->Emit(number, text);
}

void StepReport::Emit(int32_t number, const char* text)
{
    StepReportText line;
    line.SetMode(StepReportText::kKeep);
    switch (number / 10000) {
    case 0: line.Add("          "); ++notes; break;
    case 1: line.Add("Warning   "); ++warnings; break;
    case 2: line.Add("Error     "); ++errors; break;
    case 3: line.Add("Failure   "); break;
    default: break;
    }
    line.AddFormat("%d", number);
    line.Add(": ");
    line.Add(text);
    StepString s;
    s.AssignText(line.Text(false));
    texts.AppendText(s);
    s.Release();
    if (callback)
        callback(line.Text(false));
}

void StepReport::Clear()
{
    texts.Release();
    notes = warnings = errors = 0;
}

void StepReport::Print(const char* text)
{
    std::printf("%s\n", text ? text : "");
}

void StepReport::ToMessageLog(const char* text)
{
    if (!text)
        return;
    // The note on hexadecimal string codes would flood the host's window.
    if (std::strstr(text, "Warning   10031:") || std::strstr(text, "No More Filtered Messages"))
        return;
    MessageText& log = MessageText::Log();
    log.AddText(text);
    log.AddLocString(1);
}

void StepReport::Attribute(int32_t number, uint32_t instance, int32_t attribute, const char* entity,
                           const char* text)
{
    StepReportText t;
    t.AddFormat("Instance #%lu", static_cast<unsigned long>(instance));
    if (attribute != 0)
        t.AddFormat(", attribute %d", attribute);
    t.Add(": ");
    t.Add(text);
    if (entity && *entity) {
        t.Add(" (according to the redeclaration of the attribute in entity <");
        t.Add(entity);
        t.Add(">)");
    }
    Send(number, t.Text(false));
}

void StepReport::Header(int32_t number, const char* entity, const char* attribute, const char* text)
{
    StepReportText t;
    t.Add("Header entity <");
    t.Add(entity);
    t.Add(">, attribute <");
    t.Add(attribute);
    t.Add(">: ");
    t.Add(text);
    Send(number, t.Text(false));
}
