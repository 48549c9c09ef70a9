// Texts of the output callbacks: string lists as this program stores them
// in resources (zero-terminated strings one after another) and the string
// index of an error code's text.  Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>

// String list of the national resource library that holds error texts.
constexpr int32_t kErrorTextList = 801;

// Index in kErrorTextList of the text of `code`; 0 when it has none.
int16_t ErrorTextIndex(int32_t code);

// Copies string `index` (1-based) of the list data into `buffer` (at most
// bufferSize - 1 characters, always terminated).  False when the list holds
// fewer strings; a last string without terminator ends with the data.
bool StringOfList(const char* data, size_t size, int32_t index, char* buffer, size_t bufferSize);

// The text given for a string that cannot be had: type, list and index.
void StringFallbackText(char* buffer, size_t bufferSize, uint32_t type, int32_t list, int32_t index);
