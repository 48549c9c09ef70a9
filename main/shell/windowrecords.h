// Application-wide window records kept for the whole run: saved window
// rectangles, remembered view transformations of the library-part and
// section windows, one display-state template per group of graphic window
// kinds, and the values that context switching keeps aside.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memhandles.h"

struct DisplayState;

inline constexpr int32_t kWindowRectsSize = 328;
inline constexpr int kTemplateGroupCount = 5;

struct RememberedViews {
    uint8_t transform[3][312];   // kinds 21, 22, 23
    uint8_t valid[3];
    uint8_t pad[5];
};
static_assert(sizeof(RememberedViews) == 944);

// Values reset with the templates; their users are the context switch.
struct ContextSwitchValues {
    double tool3DHeights[8];     // tools 3, 4, 5, 8, 9, 10, 11, 12
    double keptBaseHeights[8];
    uint8_t baseHeightsWaiting;
    int16_t libPartToolValues[6];
    uint8_t libPartValuesAside;
    uint8_t contextEntryFlag;
    int16_t keptToolCode;
    uint32_t renderStartTick;
};
ContextSwitchValues& SwitchValues();

// Allocates the seven records (false when one cannot be made; the others
// are kept and DisposeWindowRecords frees them).
bool NewWindowRecords();
void ResetWindowRects();
void InitDisplayTemplates();
void DisposeWindowRecords();
void DisposeFindStrings();

Handle GetWindowRectsRecord();
// Template group of a window kind (0: 20/22, 1: 28, 2: 23-27/29/57,
// 3: 30-32, 4: 21), -1 for kinds without one.
int TemplateGroupOfKind(int16_t kind);
DisplayState* DisplayTemplate(int16_t kind);

void SetKindViewTransform(int16_t kind, const uint8_t* transform);
bool GetKindViewTransform(int16_t kind, uint8_t* transform);

// Find and replace strings of the text windows.
Handle& FindStringHandle();
Handle& ReplaceStringHandle();
