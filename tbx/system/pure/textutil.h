#pragma once

// Double-byte aware text scanning, fitting a text into a width, and the
// quoting of program arguments, without the platform's text services.

#include <cstddef>
#include <string>

namespace tbxcore {

// True for the first byte of a double-byte character; null means a
// single-byte system.
typedef bool (*LeadBytePredicate)(unsigned char c);

// First / last occurrence of a single-byte character; on double-byte
// systems the second byte of a pair never matches.  Searching for 0 finds
// the terminating zero.  Null when absent or for no text.
const char* FindFirstChar(const char* text, unsigned char c, LeadBytePredicate lead);
const char* FindLastChar(const char* text, unsigned char c, LeadBytePredicate lead);

// Bytes of the longest prefix of whole characters of at most `limit` bytes.
size_t WholeCharPrefix(const char* text, size_t length, size_t limit, LeadBytePredicate lead);

// Asks whether the first `n` bytes of the text, followed by "..." when
// `ellipsis` is set, fit the width.
typedef bool (*FitsProc)(const char* text, size_t n, bool ellipsis, void* context);

struct FittedText {
    size_t keep;    // bytes of the text kept
    bool ellipsis;  // "..." follows them
};

// Cuts a text to what fits: a text that fits stays; when its first
// character does not fit nothing is kept; otherwise whole characters are
// removed from the end (only the first `workLimit` bytes are ever kept)
// until the rest fits, followed by "..." when `useEllipsis` is set.  The
// ellipsis only takes bytes given up, so the result is never longer than
// the text; when no cut with it fits, the longest cut without it is kept.
FittedText FitText(const char* text, size_t length, size_t workLimit, LeadBytePredicate lead, bool useEllipsis,
                   FitsProc fits, void* context);

// One argument of a command line as the C run-time splits it again:
// quoted when empty or holding blanks, tabs or quotes, with backslashes
// before a quote doubled.
std::string QuoteArgument(const std::string& argument);

}  // namespace tbxcore
