// Names and texts shared by several subsystems: quoting for scripts,
// folding accents, upper-case identifiers, the characters a file name may
// hold and making any text usable as a file name.  Bytes are Windows-1252
// unless a double-byte script is active.
#pragma once

#include <cstdint>

#include "interface_codes.h"

// The first of '"', '\'', '`' and 0xA5 that the text does not hold; a blank
// when it holds all four.
char ChooseQuoteChar(const char* text);
// The text in its quote character, or an empty string; returns buffer.
char* QuoteString(const char* text, char* buffer);
// Bytes outside 0x20..0x7F become their unaccented letter, or a blank.
void FoldAccents(char* text);
// An identifier of at most 31 upper-case letters, digits, "$", "-" and "_";
// true when the name was changed.  Environment record slot 131.
bool VN_STDCALL BWEnv_NormalizeName(char* name);
// Whether the byte may stand in a file name: not a control character, not
// one of " * / : < > ? \ |, and not in the script's table of bad bytes.
bool IsFileNameCharIn(unsigned char c, const unsigned char* badBytes, int32_t count);
// The name made usable as a file name in place, judging characters with
// isFileNameChar: blanks around it go, a Windows device name (CON, PRN,
// AUX, NUL, LPT, COM1-9, LPT1-9, in any case and with any extension) gets
// "_BLK" behind it (before the extension),
// refused characters become "_" ("#" for "*"), a name of dots only (which
// would name a folder above) gets "_" for each dot, an empty name becomes
// "X", and the name is cut to 31 characters.
void SanitizeFileNameText(char* name, bool (*isFileNameChar)(unsigned char));
