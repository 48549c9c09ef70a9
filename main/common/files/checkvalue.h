// Check values that the project file writer computes over the element tables
// and over record arrays before and after writing them. The values depend on
// the record counts only, never on the records' contents.
#pragma once

#include <cstdint>

// Stored in project files: these two constants must never change. The step
// plus the modulus stays below 32768, so the key never leaves 16 bits.
inline constexpr int16_t kCheckKeyModulus = 4093;
inline constexpr int16_t kCheckKeyStep = 1021;

// Element type codes whose tables the element check value covers.
inline constexpr int16_t kFirstCheckedElemType = 10;
inline constexpr int16_t kLastCheckedElemType = 47;

// Set by the project file layer while the check keys must keep their values.
extern uint8_t CheckKeyFreezeFlag;

// Advances the key by the step within 1 to the modulus. The record is not read.
void AdvanceCheckKey(const void* record, int16_t* key);

// Check value over count records of size bytes from *array (a handle's data).
int32_t RecordsCheckValue(const void* const* array, int32_t count, int32_t size, int16_t seed);

// How the element check value sees the element tables of a database.
struct ElemTableAccess {
    int32_t (*count)(void* context, int16_t typeCode);                   // records of the kind
    const void* (*record)(void* context, int16_t typeCode, int32_t index);  // 1-based; null when none
    void* context;
};

// Check value over the element tables 10 to 47.
int32_t ElemTablesCheckValue(const ElemTableAccess* tables);
