// Services of other subsystems that the plan's element gatherers read and
// that are not built yet. Each is defined in the pending file of the
// library that links it and answers as its subsystem does when it has
// nothing to offer; the owners take them over when they are built.
#pragma once

#include <cstdint>

#include "elemkinds.h"
#include "selection.h"

// Attributes (element database): the record of an attribute, null when
// there is none. For layers (kind 1) bit 0 of byte 38 is set when the
// layer is hidden.
inline constexpr int16_t kLayerAttrKind = 1;
const void* GetAttrPtr(int16_t attrKind, int32_t index);

// Plan elements: non-zero when the element has a body in the current 3D
// model.
int16_t ElemHasBody3D(ElemTypeCode type, int32_t index);

// Plan drawing: the element is shown on the current story from the ghost
// story.
bool IsOnGhostStory(ElemTypeCode type, int32_t index);

// Output: the slab, roof, mesh or beam is shown on the story beyond its own
// (all stories, or one up or down, by its switches).
bool CeilShownOnStory(int32_t index, int16_t story);
bool NewRoofShownOnStory(int32_t index, int16_t story);
bool MeshShownOnStory(int32_t index, int16_t story);
bool BeamShownOnStory(int32_t index, int16_t story);

// Palettes: the level of a story of the project.
double GetStoryLevel_Plan(int16_t story);
// Palettes: the tool code of the element a selection entry names.
int16_t ToolCodeOfElem(const SelEntry* entry);

// Element editing: the tool code and element index of the element the
// editing command works on; tool code 0 when none is being edited.
void EditToolState(int16_t* toolCode, int32_t* elemIndex);
