// The add-on's message log: texts are gathered into lines, and each
// complete line goes to the host's report window when the add-on runs
// inside the host.
#pragma once
#include <cstdint>

#include "textbuf.h"

class MessageText {
public:
    static MessageText& Log();
    static void Setup();     // at load: empty log, toolbox messages routed here
    static void Teardown();  // at unload: completes a waiting line, unroutes

    MessageText& AddText(const char* text);
    MessageText& AddLine(const char* text);
    MessageText& EndLine();
    MessageText& AddLocString(int32_t index);
    MessageText& AddChar(char c);
    MessageText& AddShort(int16_t value);
    MessageText& AddInt(int32_t value);
    MessageText& AddLong(int32_t value);
    MessageText& AddUInt(uint32_t value);
    MessageText& AddReal(double value);
    MessageText& AddVector(double x, double y, double z);

    const char* Pending() const { return text.CStr(); }
    int32_t LinesWritten() const { return lines; }
    int32_t Capacity() const { return text.Capacity(); }

private:
    MessageText();

    TextBuf text;
    bool lineComplete = false;
    int32_t lines = 0;
};
