#include "stepwriter.h"

#include <cstdio>
#include <cstring>

#include "stepreport.h"
#include "stepreporttext.h"
#include "stepstring.h"

namespace {

bool escape = true;

bool IsBasic(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && std::strchr("_ !\"*$%&.#+,-()?/:;<=>@[]{|}^`~'\\", c) != nullptr;
}

}  // namespace

void StepSetEscape(bool on) { escape = on; }
bool StepEscapeEnabled() { return escape; }

bool StepWriter::EncodeChar(const unsigned char*, int32_t&) { return false; }

void StepWriter::Begin(StepFile::Level level, bool blank)
{
    if (writing)
        valueWritten = blankAfterComma = writing = false;
    out.Prepare();
    out.SetImplementationLevel(level);
    writing = true;
    blankAfterComma = blank;
}

void StepWriter::End()
{
    if (writing)
        valueWritten = blankAfterComma = writing = false;
    out.CloseAndReset();
}

void StepWriter::Separate()
{
    if (!valueWritten)
        valueWritten = true;
    else
        out.WriteText(blankAfterComma ? ", " : ",");
}

void StepWriter::WriteInt(int32_t value)
{
    Separate();
    if (value == kStepUnsetInt) {
        out.WriteText("$");
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(value));
    out.WriteText(text);
}

void StepWriter::WriteReal(double value)
{
    Separate();
    // Infinities and NaN have no STEP form; they count as unset rather than
    // as text that no reader takes.
    if (value == kStepUnsetReal || value != value || value > kStepUnsetReal || value < -kStepUnsetReal) {
        out.WriteText("$");
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.16G", value);
    if (std::strchr(text, '.')) {
        out.WriteText(text);
        return;
    }
    if (char* e = std::strchr(text, 'E')) {
        char tail[40];
        std::snprintf(tail, sizeof tail, "%s", e);
        *e = 0;
        out.WriteText(text);
        out.WriteText(".");
        out.WriteText(tail);
        return;
    }
    out.WriteText(text);
    out.WriteText(".");
}

void StepWriter::WriteNumber(const StepNumber& value)
{
    switch (value.kind) {
    case StepNumber::kReal: WriteReal(value.real); break;
    case StepNumber::kInteger: WriteInt(value.integer); break;
    default: Separate(); out.WriteText("$"); break;
    }
}

void StepWriter::WriteBool(int32_t value)
{
    Separate();
    out.WriteText(value == -1 ? "$" : value == 2 ? ".T." : ".F.");
}

void StepWriter::WriteLogical(int32_t value)
{
    Separate();
    out.WriteText(value == -1 ? "$" : value == 0 ? ".F." : value == 2 ? ".T." : ".U.");
}

void StepWriter::WriteString(const StepString& value)
{
    Separate();
    if (!value.IsSet()) {
        out.WriteText("$");
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(value.Text());
    out.WriteChar('\'');
    bool plain = true;
    for (const unsigned char* p = text; *p && plain; ++p)
        plain = IsBasic(*p) && *p != '\'' && *p != '\\';
    if (!escape || plain) {
        out.WriteText(value.Text());
        out.WriteChar('\'');
        return;
    }
    int32_t hexCount = 0;
    for (int32_t i = 0; text[i]; ++i) {
        const unsigned char c = text[i];
        if (c == '\'')
            out.WriteText("''");
        else if (c == '\\')
            out.WriteText("\\\\");
        else if (IsBasic(c))
            out.WriteChar(char(c));
        else if (!EncodeChar(text, i)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\X\\%02X", c);
            out.WriteText(hex);
            ++hexCount;
        }
    }
    out.WriteChar('\'');
    if (hexCount > 0) {
        StepReportText m;
        m.Add("The string <");
        m.Add(value.Text());
        m.AddFormat("> contains %d special character", int(hexCount));
        m.Add(hexCount == 1 ? " which is exchanged as a hexcode" : "s which are exchanged as hexcodes");
        m.Add(" - this may lead to problems on systems with a different character set.");
        StepReport::Send(10031, m.Text(false));
    }
}

void StepWriter::WriteBinary(const StepString& bits)
{
    Separate();
    if (!bits.IsSet()) {
        out.WriteText("$");
        return;
    }
    const char* b = bits.Text();
    const int32_t n = int32_t(std::strlen(b));
    const int32_t unused = n == 0 ? 0 : 3 - ((n - 1) % 4);
    out.WriteChar('"');
    out.WriteChar(char('0' + unused));
    int32_t i = 0;
    int32_t group = 4 - unused;
    while (i < n) {
        int32_t digit = 0;
        for (int32_t k = 0; k < group && i < n; ++k, ++i)
            digit = digit * 2 + (b[i] == '1' ? 1 : 0);
        out.WriteChar("0123456789ABCDEF"[digit]);
        group = 4;
    }
    out.WriteChar('"');
}

void StepWriter::WritePageShift(unsigned char c, int32_t page)
{
    char text[16];
    if (page > 0) {
        std::snprintf(text, sizeof text, "\\P%c\\", char(64 + page));
        out.WriteText(text);
    }
    out.WriteText("\\S\\");
    out.WriteChar(char(c));
}

void StepWriter::WriteX2(uint8_t high, uint8_t low)
{
    char text[24];
    std::snprintf(text, sizeof text, "\\X2\\%02X%02X\\X0\\", high, low);
    out.WriteText(text);
}

void StepWriter::WriteX4(const uint8_t b[4])
{
    char text[32];
    std::snprintf(text, sizeof text, "\\X4\\%02X%02X%02X%02X\\X0\\", b[0], b[1], b[2], b[3]);
    out.WriteText(text);
}
