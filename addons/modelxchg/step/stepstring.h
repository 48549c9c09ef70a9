// Shared texts of a model: one allocation holding an 8-bit share count
// (owners minus one) followed by the zero-terminated characters. A holder is
// one pointer; a null holder is an unset value.
#pragma once
#include <cstdint>

struct StepString {
    char* buffer = nullptr;

    // Operations on buffers.
    static char* New(const char* text);
    static char* Share(char* buffer);
    static void Free(char* buffer);
    static uint8_t ShareCount(const char* buffer) { return buffer ? uint8_t(buffer[0]) : 0; }

    // Operations on holders.
    const char* Text() const { return buffer ? buffer + 1 : ""; }
    bool IsSet() const { return buffer != nullptr; }
    void Release();
    void Assign(const StepString& other);
    void AssignText(const char* text);
    int32_t SwapSize() const;
};

// Plain copies owned by the caller (free with free()).
char* StrDup(const char* text);
char* StrDupUpper(const char* text);

uint32_t StepNameHash(const char* text);
uint32_t StepHashMask(uint32_t a, uint32_t b);
