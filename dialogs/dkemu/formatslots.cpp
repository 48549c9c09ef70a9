#include <cstring>

#include "dkemu.h"
#include "slots.h"

// The slots of value formatting, the edit check delay and the alert
// time-out.

namespace dkemu {

namespace {

SInt32 CopyOut(const char* text, char* buffer, SInt32 size)
{
    SInt32 needed = SInt32(std::strlen(text)) + 1;
    if (!buffer)
        return needed;
    if (size < needed)
        return 0;
    std::memset(buffer, 0, size_t(size));
    std::memcpy(buffer, text, size_t(needed));
    return needed;
}

// Numeric edit items show their stored values again in the new format.
void ReformatNumericItems()
{
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next) {
        for (SInt16 i = 1; i <= Entry(h)->itemCount; ++i) {
            ItemEntry* e = Entry(h)->Item(i);
            if (e->type != dk::DKItemEditText || e->subtype < 3 || e->subtype > 7)
                continue;
            char text[dk::kValueTextSize] = {};
            dk::FormatValue(Lib().values, text, e->subtype, e->value);
            SetEditText(e->control, text);
        }
    }
}

}  // namespace

void TBXAPI_SLOT DKSetValueFormat(const dk::DKValueFormat* format)
{
    if (!format)
        return;
    dk::SetValueFormatRecord(Lib().values, *format);
    ReformatNumericItems();
}

void TBXAPI_SLOT DKGetValueFormat(dk::DKValueFormat* format)
{
    if (format)
        *format = Lib().values.format;
}

SInt32 TBXAPI_SLOT DKFormatInteger(SInt32 value, SInt16 kind, char* buffer, SInt32 size)
{
    int k = dk::KindOf(kind);
    if (k != dk::kValueInteger && !(k == dk::kValueNatural && value >= 0))
        return 0;
    char text[dk::kValueTextSize] = {};
    dk::FormatValue(Lib().values, text, kind, dk::IntegerValue(value));
    return CopyOut(text, buffer, size);
}

SInt32 TBXAPI_SLOT DKFormatReal(double value, SInt16 kind, char* buffer, SInt32 size)
{
    int k = dk::KindOf(kind);
    if (k < dk::kValueReal || k > dk::kValueMillimetres)
        return 0;
    char text[dk::kValueTextSize] = {};
    dk::FormatValue(Lib().values, text, kind, dk::RealValue(value));
    return CopyOut(text, buffer, size);
}

SInt32 TBXAPI_SLOT DKFormatRealWithFormat(const dk::DKValueFormat* format, double value, SInt16 kind, char* buffer,
                                          SInt32 size)
{
    if (!format)
        return 0;
    dk::ValueSettings saved = Lib().values;
    dk::SetValueFormatRecord(Lib().values, *format);
    SInt32 result = DKFormatReal(value, kind, buffer, size);
    Lib().values = saved;
    return result;
}

SInt32 TBXAPI_SLOT DKSetEditCheckDelay(SInt32 milliseconds)
{
    Lib().editCheckDelay = milliseconds;
    return milliseconds;
}

SInt32 TBXAPI_SLOT DKGetEditCheckDelay()
{
    return Lib().editCheckDelay;
}

SInt16 TBXAPI_SLOT DKSetAlertTimeout(SInt16 seconds)
{
    if (seconds == -1 || seconds >= 0)
        Lib().alertTimeout = seconds;
    return seconds;
}

SInt16 TBXAPI_SLOT DKGetAlertTimeout()
{
    return Lib().alertTimeout;
}

}  // namespace dkemu
