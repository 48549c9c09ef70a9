#include "stepreporttext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void StepReportText::RestartIfDue()
{
    if (mode == kRestart) {
        length = 0;
        mode = kAppend;
    }
}

void StepReportText::Grow(int32_t n)
{
    const int32_t grown = capacity + (n > 50 ? n : 50);
    char* b = static_cast<char*>(std::malloc(size_t(grown)));
    if (!b)
        return;
    if (buffer && length)
        std::memcpy(b, buffer, size_t(length));
    std::free(buffer);
    buffer = b;
    capacity = grown;
}

int32_t StepReportText::AddN(const char* text, int32_t n)
{
    RestartIfDue();
    if (!text || n <= 0)
        return length;
    if (!buffer || length + n >= capacity)
        Grow(n + 1);
    if (!buffer || length + n >= capacity)
        return length;
    std::memcpy(buffer + length, text, size_t(n));
    length += n;
    return length;
}

int32_t StepReportText::Add(const char* text)
{
    return AddN(text, text ? int32_t(std::strlen(text)) : 0);
}

int32_t StepReportText::AddChar(char c)
{
    RestartIfDue();
    if (!buffer || capacity <= length + 1)
        Grow(50);
    if (!buffer || capacity <= length + 1)
        return length;
    buffer[length++] = c;
    return length;
}

int32_t StepReportText::AddFormat(const char* format, ...)
{
    char piece[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    return Add(piece);
}

const char* StepReportText::Text(bool restart)
{
    RestartIfDue();
    if (mode != kKeep)
        mode = restart ? kRestart : kAppend;
    if (!buffer)
        return "";
    if (length >= capacity)
        Grow(1);
    buffer[length] = 0;
    return buffer;
}

void StepReportText::Free()
{
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
    length = 0;
}

void StepReportText::Copy(const StepReportText& other, bool appending)
{
    Free();
    capacity = other.length + 1;
    buffer = static_cast<char*>(std::malloc(size_t(capacity)));
    if (!buffer) {
        capacity = 0;
        return;
    }
    if (other.length)
        std::memcpy(buffer, other.buffer, size_t(other.length));
    length = other.length;
    mode = appending ? kAppend : kKeep;
}
