// Setting single fields of stored elements by field code: operation * 1000
// + field number (1 set from the value, 2 clear, 3 add the value, 4 add 1,
// 5 subtract 1). The setter of a kind writes the field, recomputes the
// check value and, except for link bookkeeping, sets the stamp. A code the
// kind does not have writes nothing (the check value and stamp are still
// refreshed). The value has the field's width.
#pragma once

#include <cstdint>

#include "elemkinds.h"

#define ELEM_FIELD_SETTER_LIST(X)                                                              \
    X(Wall2) X(Colu) X(Beam) X(Gable) X(Ceil) X(NewRoof) X(Mesh) X(Room) X(LevDim) X(RadDim)    \
    X(AngDim) X(Dim) X(DimElem) X(WinDim) X(Hatch) X(Note) X(Label) X(Word) X(Hot) X(Line)      \
    X(Arc) X(Circ) X(Spline) X(PictObj) X(Camera) X(CamSet)

#define ELEM_DECLARE_SETTER(name) void PutField_##name(int32_t index, int32_t code, const void* value);
ELEM_FIELD_SETTER_LIST(ELEM_DECLARE_SETTER)
#undef ELEM_DECLARE_SETTER

// kind 2 window, else door.
void PutField_WindDoor(int32_t index, int32_t code, const void* value, int16_t kind);
// kind 3 object, 4 lamp, 5 virtual symbol, 6 zone, 12 a label whose content
// is an object; any other kind does nothing.
void PutField_Symb(int32_t index, int32_t code, const void* value, int16_t kind);

// The setter of any kind by type code (windows and doors, objects, lamps,
// virtual symbols and zones through their shared setters); nothing for a
// kind without fields.
void PutElemField(ElemTypeCode type, int32_t index, int32_t code, const void* value);
