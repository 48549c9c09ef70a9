// Attribute sections of project files: one kind's whole data block behind
// an 80-byte header, preceded in the stream by the section id (u16) and
// the length of what follows (i32, unaligned at offset 2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "attrtables.h"

struct AttrSectionHeader {
    int16_t blockNumber;
    int16_t zero1;
    uint32_t code;
    char name[64];  // "Attribute block #%d"
    int32_t stamp;
    int32_t zero2;
};
static_assert(sizeof(AttrSectionHeader) == 80);
static_assert(offsetof(AttrSectionHeader, code) == 4 && offsetof(AttrSectionHeader, name) == 8);
static_assert(offsetof(AttrSectionHeader, stamp) == 72 && offsetof(AttrSectionHeader, zero2) == 76);

inline constexpr int32_t kAttrSectionHead = 6;  // section id and length
inline constexpr uint32_t kOldFillCode = AttrFourCC("FIL2");

// The project stream: reads or writes count bytes (count answers how many
// were done); a stream error is returned.
struct AttrStream {
    void* context;
    int16_t (*read)(void* context, int32_t* count, void* buffer);
    int16_t (*write)(void* context, int32_t* count, const void* buffer);
};

// data null: the kind's current block (1906 when none); code 0: the kind's.
int16_t ExportAttrBlock(AttrStream& stream, int16_t blockNumber, int16_t kind, int16_t fileVersion,
                        uint16_t sectionId, Handle data, uint32_t code);
int16_t WriteAttrSection(AttrStream& stream, uint16_t sectionId, int16_t fileVersion,
                         AttrSectionHeader* header, Handle data);
// Reads a current-format section of sectionLength bytes (after the id and
// length) into the kind's table. A failure leaves the kind without one.
int16_t ReadAttrSection(AttrStream& stream, int16_t kind, int32_t sectionLength, int16_t fileVersion,
                        bool otherByteOrder, int32_t* corrupt);

// Blocks and section headers of the other byte order. Records whose check
// value does not match their swapped words; the conversion in place
// (1918 code, 1903 or 1919 record size, 1920 overrun, 1913 a text or
// parameter list that could not be converted).
int32_t CountOtherOrderCorrupt(const char* data, int32_t size);
int16_t ConvertAttrBlockOrder(int16_t kind, uint32_t code, Handle data, int16_t fileVersion);
bool ConvertSectionHeaderOrder(AttrSectionHeader* header, int16_t fileVersion);

// Fills as files up to version 28 hold them (code FIL2), in place.
int16_t ConvertFillsToOld(Handle data);
// The reverse for sections below version 39, in place.
int16_t ConvertOldFills(Handle data);
// In every composite wall: the three flags bits 2..4 when none is set, and
// the core skins of the first variation made one adjacent run.
void FixCompWalls(Handle data);
// Dimension standards of the kind's table brought to format 3.
void FixDimStandards(bool fromResource);
