#include "include/dialogs.h"
#include "include/emulation.h"

#include "paramtext.h"

// The texts that static-text items show in place of "^0" to "^3".

namespace {

tbxdlg::ParamSlots slots;

}  // namespace

extern "C" {

void TBXAPI ParamText(ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3)
{
    if (!text0 || !text1 || !text2 || !text3)
        return;
    const unsigned char* texts[4] = {text0, text1, text2, text3};
    tbxdlg::SetParamSlotsCounted(slots, texts);
}

void TBXAPI paramtext(const char* text0, const char* text1, const char* text2, const char* text3)
{
    if (!text0 || !text1 || !text2 || !text3)
        return;
    const char* texts[4] = {text0, text1, text2, text3};
    tbxdlg::SetParamSlotsText(slots, texts);
}

}  // extern "C"

std::string TbxExpandParamText(const char* text)
{
    if (!text)
        return std::string();
    auto lead = [](unsigned char byte) -> bool { return IsDBCSLeadByte(byte) != 0; };
    return tbxdlg::SubstituteParamText(text, slots, TbxDoubleByte() ? tbxdlg::LeadByteTest(lead) : nullptr);
}
