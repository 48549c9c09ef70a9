#pragma once

// What the mail sender takes from the platform: Winsock connections, the
// file system, its text resources and Wine's code pages.

#include <windows.h>

#include <string>

namespace vnmail {

// The module's own handle, set when it is loaded.
extern HINSTANCE g_module;

// Wine's WCHAR is two bytes (-fshort-wchar), the C library's wchar_t four:
// wide texts are kept in char16_t strings, never in std::wstring.
using WideString = std::u16string;
inline LPCWSTR Wide(const WideString& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

// One send run for the description at the path; returns the result code.
int SendDescribedMail(const WideString& descriptionPath);

std::string Utf8OfWide(const WideString& text);
WideString WideOfUtf8(const std::string& text);

}  // namespace vnmail
