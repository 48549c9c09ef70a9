// The selection state of the current window, made and disposed with its
// element database: the flags and marquee beside the selection list, the
// drawing layer's lists, and the window that owns them.
#pragma once

#include <cstdint>

#include "memhandles.h"

struct GrafPort;

struct SelectionRecord {
    uint8_t flag0;
    uint8_t flag1;
    int16_t value0;
    int16_t value1;
    uint8_t flag2;
    int32_t value32;
    Handle marquee;
    int32_t fields[4];
};

struct WindowSelState {
    SelectionRecord selection;
    GrafPort* owner;
    int16_t ownerKind;
    uint8_t flag;
    Handle layer[3];   // handles of the drawing layer
};

WindowSelState& CurrentSelState();

// Always true; a marquee handle that cannot be made stays null.
bool NewWindowSelState(GrafPort* window, int16_t kind);
void ResetWindowSelState(GrafPort* window, int16_t kind, bool setOwner);
void DisposeWindowSelState();
