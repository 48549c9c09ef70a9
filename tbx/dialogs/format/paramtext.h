#pragma once

// The four texts that the marks "^0" to "^3" of static-text items stand
// for.

#include <array>
#include <string>

namespace tbxdlg {

constexpr size_t kParamSlotSize = 256;  // 255 characters and the zero
using ParamSlots = std::array<std::string, 4>;

// The slot contents for counted strings (all four given).
void SetParamSlotsCounted(ParamSlots& slots, const unsigned char* const texts[4]);
// The slot contents for zero-ended texts: every slot emptied, then each
// text of 1 to 254 characters stored; longer texts leave their slot empty.
void SetParamSlotsText(ParamSlots& slots, const char* const texts[4]);
// Whether a byte starts a double-byte character of the system's code page.
using LeadByteTest = bool (*)(unsigned char byte);
// `text` with "^0" to "^3" replaced by the slots; a double-byte character
// (when `isLead` is given) is passed over whole, so that a "^" that is its
// second byte stays.
std::string SubstituteParamText(const std::string& text, const ParamSlots& slots, LeadByteTest isLead = nullptr);

}  // namespace tbxdlg
