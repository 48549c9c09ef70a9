// The growable lists of the model (attribute tables, per-light records,
// colour table): the base library's dynamic-array records, worked on by
// the engine itself so that the model runs the same in the native build,
// whose in-process base library answers only the memory manager.
#pragma once

#include <cstdint>

#include "array_interface.h"

// An empty record with a handle of step elements (element 0 unused).
// 0, or -108 when memory runs out (the record is then cleared).
int32_t ListInit(DynArray* list, int32_t step, int32_t elementSize);
// Appends n elements (zeroed); the index of the first, negative on failure.
int32_t ListAppendN(DynArray* list, int32_t n);
// Appends n elements copied from memory; the index of the first.
int32_t ListAppendBytes(DynArray* list, const void* elements, int32_t n);
// Count (when not negative) and room for max(count, room) + 1 elements.
int32_t ListSetCount(DynArray* list, int32_t count, int32_t room);
// Room lowered to count + one growth step.
void ListTrim(DynArray* list);
// The target becomes a copy of the source; 0 or -108.
int32_t ListCopy(DynArray* target, const DynArray* source);
void ListFree(DynArray* list);
// Element i (no check) and the byte figure of the allocation.
void* ListElem(const DynArray* list, int32_t i);
int64_t ListBytes(const DynArray* list);
