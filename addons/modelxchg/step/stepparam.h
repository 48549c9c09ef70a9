// Parsed records of an exchange file: parameters, simple records and the
// instances handed out by the parser. They live in the parser's arena.
#pragma once
#include <cstdint>

class StepReportText;

struct StepParam {
    enum Kind : int32_t {
        kTyped = 0, kUnset = 1, kOmitted = 2, kInteger = 3, kReal = 4, kString = 5,
        kReference = 6, kEnum = 7, kBinary = 8, kList = 9
    };
    int32_t kind;
    union {
        int32_t integer;
        double real;
        uint32_t reference;
        const char* text;       // string, enumeration name, bit string
        StepParam* list;        // first element (null: empty list)
        StepParam* inner;       // typed parameter
    };
    uint8_t userDefined;        // typed: the keyword was written with "!"
    const char* keyword;        // typed: the type keyword (upper case)
    StepParam* next;

    // The text form of a parameter, for messages.
    static void Print(const StepParam* param, StepReportText& text);
};

struct StepRecord {
    const char* keyword;
    uint8_t userDefined;
    StepParam* params;
    StepRecord* next;
};

struct StepParsedInstance {
    uint32_t number;      // 0 for a header entity
    StepRecord* records;
    uint8_t external;     // written as a list of partial records
    StepParsedInstance* next;
};
