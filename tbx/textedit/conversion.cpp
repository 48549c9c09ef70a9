#include <cstring>

#include "client.h"
#include "include/textedit.h"
#include "textedit/form/textform.h"

// Line-end conversions between the record form (CR) and Windows text (CR LF).

namespace {

const teform::LeadBytes* SystemLeadBytes()
{
    static const teform::LeadBytes table = [] {
        teform::LeadBytes t{};
        for (int b = 0; b < 256; ++b)
            t.lead[b] = IsDBCSLeadByte(BYTE(b)) != 0;
        return t;
    }();
    return &table;
}

}  // namespace

extern "C" Ptr TBXAPI CreateTEWText(const void* text, SInt32* length)
{
    if (!length)
        return nullptr;
    SInt32 n = *length > 0 && text ? *length : 0;
    Ptr converted = MemNewPtr(n + 1);
    if (!converted)
        return nullptr;
    *length = teform::ToRecordForm(static_cast<const uint8_t*>(text), n, reinterpret_cast<uint8_t*>(converted),
                                   SystemLeadBytes());
    return converted;
}

extern "C" Ptr TBXAPI CreateDOSText(const void* text, SInt32* length)
{
    if (!length)
        return nullptr;
    SInt32 n = *length > 0 && text ? *length : 0;
    auto bytes = static_cast<const uint8_t*>(text);
    SInt32 extra = n ? teform::DosFormExtra(bytes, n) : 0;
    Ptr converted = MemNewPtr(n + extra + 1);
    if (!converted)
        return nullptr;
    *length = teform::ToDosForm(bytes, n, reinterpret_cast<uint8_t*>(converted));
    return converted;
}

extern "C" SInt32 TBXAPI MakeTEWHandle(Handle text)
{
    SInt32 size = text ? MemHandleSize(text) : 0;
    if (size <= 0)
        return 0;
    SInt32 state = MemHandleOp(text, 0);
    MemHandleOp(text, 1);
    SInt32 length = size;
    Ptr converted = CreateTEWText(*text, &length);
    MemHandleOp(text, 6, state);
    if (!converted)
        return 0;
    if (!MemSetHandleSize(text, length)) {
        MemDisposePtr(&converted);
        return 0;
    }
    std::memcpy(*text, converted, size_t(length));
    MemDisposePtr(&converted);
    return length;
}
