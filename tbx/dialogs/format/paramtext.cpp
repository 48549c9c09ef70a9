#include "paramtext.h"

#include <cstring>

namespace tbxdlg {

void SetParamSlotsCounted(ParamSlots& slots, const unsigned char* const texts[4])
{
    for (int i = 0; i < 4; ++i) {
        std::string s(reinterpret_cast<const char*>(texts[i]) + 1, texts[i][0]);
        slots[size_t(i)] = s.substr(0, s.find('\0'));
    }
}

void SetParamSlotsText(ParamSlots& slots, const char* const texts[4])
{
    for (int i = 0; i < 4; ++i) {
        size_t n = strnlen(texts[i], kParamSlotSize);
        slots[size_t(i)] = n > 0 && n < kParamSlotSize - 1 ? std::string(texts[i], n) : std::string();
    }
}

std::string SubstituteParamText(const std::string& text, const ParamSlots& slots, LeadByteTest isLead)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isLead && isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += slots[size_t(text[i + 1] - '0')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tbxdlg
