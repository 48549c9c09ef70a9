#include <cstddef>
#include <cstdint>
#include <string>

#include "valueformat.h"

// Typed and pasted texts reach the parser unchecked: any bytes, any kind
// word and any units must read or refuse, never crash; what is read
// formats again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    dk::ValueSettings s;
    dk::DKValueFormat f = dk::DefaultValueFormat();
    f.lengthUnit = data[0] % 10;
    f.angleUnit = 10 + data[1] % 4;
    f.directionUnit = 10 + data[1] / 4 % 5;
    f.angleDmsPrecision = data[1] / 32 % 4;
    dk::SetValueFormatRecord(s, f);
    const char* marks[] = {"N ", "S ", "E ", "W ", "G ", "R ", "D ", "\xB0 ", "' ", "\" "};
    for (int i = 0; i < dk::kUnitMarkCount; ++i)
        dk::SetUnitMark(s, dk::UnitMark(i), marks[i]);
    s.decimalSeparator = data[2] & 1 ? ',' : '.';
    int16_t kind = int16_t(data[3]);
    std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    for (char c : text)
        dk::IsValueCharAllowed(s, kind, c);
    dk::GetRelativeInputSign(s, text.c_str(), kind);
    dk::ItemValue v = dk::RealValue(1.0);
    if ((kind & 0xF) >= 8)
        v = dk::IntegerValue(1);
    if (dk::ParseValue(s, text.c_str(), &v, kind)) {
        char out[dk::kValueTextSize];
        dk::FormatValue(s, out, kind, v);
    }
    return 0;
}
