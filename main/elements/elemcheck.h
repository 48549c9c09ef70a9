// The consistency check of the element tables: records whose check value
// or size field does not match are repaired in place and counted; blocks
// just read from a file are counted; check values are recomputed after
// operations that rewrite many records.
#pragma once

#include <cstdint>

#include "memhandles.h"

// Checks and repairs the 36 tables, then the memo store and the attribute
// records; the number of damaged records. A pending event breaks the walk
// off between tables (abort set, partial count) when an abort flag is given.
int32_t CheckElemDatabase(bool* abort, bool quietAttributes);
int32_t RepairElemTable(Handle table, int16_t size, int32_t count, const char* kindName,
                        bool* abort);
void RestampElemDatabase(bool renumber);
void RestampTable(Handle table, int16_t size, int32_t count, bool renumber);
// Counts the damaged records (non-zero status) of the records from start
// within length bytes of a table's block, in either byte order.
int32_t CheckElemTable(Handle table, int16_t size, int32_t start, int32_t length, bool otherOrder);
void RestampElemBlock(Handle table, int16_t size, int32_t start, int32_t length);

// The project file's check value over the element tables 10 to 47 of the
// current database (it depends on the record counts only).
int32_t ElemCountCheckValue();
