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
// `text` with "^0" to "^3" replaced by the slots.
std::string ExpandParamText(const std::string& text, const ParamSlots& slots);

}  // namespace tbxdlg
