#pragma once

// printf-style formatting of arguments passed by callers of the platform's
// calling convention (the debug channel's DBPrintf).  Their variable
// arguments arrive as a Windows x64 va_list, which the C library's
// vsnprintf cannot read, so each conversion is fetched here by type and
// formatted alone.

#include <cstdint>

#include "interface_codes.h"

namespace vnbase {

#if defined(__x86_64__)
typedef __builtin_ms_va_list CallerArgs;
#else
typedef __builtin_va_list CallerArgs;
#endif

// Writes at most size - 1 characters and always terminates (size > 0).
// "%n" is not performed: a format must never write into the caller's
// memory.  Returns the length written.
int32_t VN_STDCALL FormatCallerArgs(char* out, int32_t size, const char* format, CallerArgs* args);

// The same for a fixed argument list, for callers inside the library.
int32_t VN_CDECL FormatText(char* out, int32_t size, const char* format, ...);

}  // namespace vnbase
