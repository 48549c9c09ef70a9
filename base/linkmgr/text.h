#pragma once

#include <cstddef>
#include <cstdint>

namespace linkmgr {

// Copies at most size - 1 bytes of text and a zero byte, never splitting a
// double-byte character of the ANSI code page; returns the bytes copied.
// Nothing is written when size is 0; a missing text copies as empty.
size_t CopyText(char* destination, size_t size, const char* text);

// Unpredictable hex digits for names of temporary files (count digits and
// a zero byte).  False when the system has no randomness to give.
bool RandomHex(char* out, size_t digits);

// A text block from the base library's memory manager.  Only the caller's
// thread makes and frees them: the manager is not thread-safe.
char* NewTextCopy(const char* text);
// Frees the block and sets the variable to null; wipes it first when it may
// hold a secret.
void DisposeText(char** text, bool secret = false);

}  // namespace linkmgr
