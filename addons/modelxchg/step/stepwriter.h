// The writer state that every value writer uses, and the written form of the
// simple values: INTEGER, REAL, BOOLEAN, LOGICAL, STRING and BINARY, each
// after the separator of its parameter list, "$" when unset.
#pragma once
#include <cstdint>

#include "stepfile.h"

struct StepString;

constexpr int32_t kStepUnsetInt = 2147483647;
constexpr double kStepUnsetReal = 1.7976931348623157e308;

struct StepNumber {
    enum Kind : int32_t { kReal = 0, kInteger = 1, kUnset = 2 };
    double real = 0;
    int32_t integer = 0;
    Kind kind = kUnset;
};

class StepWriter {
public:
    explicit StepWriter(StepFile& out) : out(out) {}
    virtual ~StepWriter() = default;

    // Hook for characters outside the basic set: answers true when it wrote
    // the character at text[index] (and may advance index past further bytes
    // it consumed).
    virtual bool EncodeChar(const unsigned char* text, int32_t& index);

    void Begin(StepFile::Level level, bool blankAfterComma);
    void End();

    void Separate();
    void WriteText(const char* text) { out.WriteText(text); }
    void WriteInt(int32_t value);
    void WriteReal(double value);
    void WriteNumber(const StepNumber& value);
    void WriteBool(int32_t value);
    void WriteLogical(int32_t value);
    void WriteString(const StepString& value);
    void WriteBinary(const StepString& bits);
    void WritePageShift(unsigned char c, int32_t page);
    void WriteX2(uint8_t high, uint8_t low);
    void WriteX4(const uint8_t bytes[4]);

    StepFile& out;
    bool valueWritten = false;
    bool blankAfterComma = false;
    bool writing = false;
};

// Process-wide: escape apostrophes, backslashes and characters outside the
// basic set in written strings (on from start-up).
void StepSetEscape(bool on);
bool StepEscapeEnabled();
