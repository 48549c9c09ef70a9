#pragma once

// Win32-free rules of TextEdit text: the conversion between the record's
// carriage-return line ends and the CR LF line ends of Windows text, and
// the storage capacity of the text handle.

#include <cstdint>

namespace teform {

// Lead bytes of the system code page: lead[b] is true when b starts a
// double-byte character.  Null: a single-byte code page.
struct LeadBytes {
    bool lead[256];
};

// Record form: every line ends with one CR and the text holds no zero
// bytes.  Zero bytes at the end are dropped, CR LF and a lone LF become
// CR, zero bytes inside become spaces; double-byte characters stay whole.
// `out` has room for `length` + 1 bytes; a zero byte follows the result.
// Returns the converted length.
int32_t ToRecordForm(const uint8_t* in, int32_t length, uint8_t* out, const LeadBytes* lead);

// Windows form: every line ends with CR LF.  The number of bytes the
// conversion adds (a LF after each lone CR, a CR before each lone LF).
int32_t DosFormExtra(const uint8_t* in, int32_t length);
// `out` has room for `length` + DosFormExtra + 1 bytes; a zero byte
// follows the result.  Returns the converted length.
int32_t ToDosForm(const uint8_t* in, int32_t length, uint8_t* out);

// Size of the text handle for a text of `length` bytes.
int32_t TextCapacity(int32_t length);
// Capacity of the longest text; a change needing more is refused.
constexpr int32_t kMaxCapacity = 32768;
// True when a handle of `size` bytes should shrink to `capacity`.
bool ShouldShrink(int32_t size, int32_t capacity);

}  // namespace teform
