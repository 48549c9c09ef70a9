// Services of the plan elements, plan drawing, output, palettes and
// editing subsystems that the gatherers read before those subsystems are
// built; each answers as its subsystem does with nothing to offer.
#include <cmath>

#include "planservices.h"

// No 3D model is built, so no element has a body in it.
int16_t ElemHasBody3D(ElemTypeCode, int32_t)
{
    return 0;
}

// No ghost story is shown.
bool IsOnGhostStory(ElemTypeCode, int32_t)
{
    return false;
}

// The show-on-story switches are not read yet: elements are shown on
// their own story only.
bool CeilShownOnStory(int32_t, int16_t)
{
    return false;
}

bool NewRoofShownOnStory(int32_t, int16_t)
{
    return false;
}

bool MeshShownOnStory(int32_t, int16_t)
{
    return false;
}

bool BeamShownOnStory(int32_t, int16_t)
{
    return false;
}

// No story levels are known: no level, so nothing spans one.
double GetStoryLevel_Plan(int16_t)
{
    return std::nan("");
}

// No tool palette: no element kind has a tool code.
int16_t ToolCodeOfElem(const SelEntry*)
{
    return 0;
}

// No editing command runs.
void EditToolState(int16_t* toolCode, int32_t* elemIndex)
{
    *toolCode = 0;
    *elemIndex = 0;
}

#include "movieoverlay.h"

// No plan drawing yet: recorded frames carry no overlay.
void DrawMovieOverlay(GrafPort*, GrafPort*) {}
