#pragma once

#include "valueformat.h"

// Settings as the main program sets them: default formats, marks without
// their blanks for readable expectations, length scale 1000 (mm per m).
inline dk::ValueSettings TestSettings()
{
    dk::ValueSettings s;
    dk::SetValueFormatRecord(s, dk::DefaultValueFormat());
    const char* marks[] = {"N", "S", "E", "W", "G", "R", "D", "\xB0", "'", "\""};
    for (int i = 0; i < dk::kUnitMarkCount; ++i)
        dk::SetUnitMark(s, dk::UnitMark(i), marks[i]);
    dk::SetLengthScale(s, 1000.0);
    return s;
}
