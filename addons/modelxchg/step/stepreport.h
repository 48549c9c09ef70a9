// Numbered messages. The level of a message is its number / 10000: 0 note,
// 1 warning, 2 error, 3 failure. Every message goes through Send to the
// current sink, which collects and counts it and hands the line on to the
// report callback.
#pragma once
#include <cstdint>

#include "stepstringlist.h"

class StepReport {
public:
    using Callback = void (*)(const char* text);

    StepStringList texts;
    int32_t notes = 0;
    int32_t warnings = 0;
    int32_t errors = 0;

    void Emit(int32_t number, const char* text);
    void Clear();  // drops the collected texts and the counts

    static void Send(int32_t number, const char* text);
    static StepReport* SetSink(StepReport* sink);  // answers the previous sink
    static StepReport* Sink();
    static StepReport& Global();
    static Callback SetCallback(Callback callback);  // answers the previous one
    static void Print(const char* text);
    static void ToMessageLog(const char* text);

    // "Instance #n[, attribute a]: text[ (according to the redeclaration ...)]"
    static void Attribute(int32_t number, uint32_t instance, int32_t attribute, const char* entity,
                          const char* text);
    // "Header entity <e>, attribute <a>: text"
    static void Header(int32_t number, const char* entity, const char* attribute, const char* text);
};
