#pragma once

// Arithmetic of dialog placement and identity, shared by both dialog
// managers: where a window opens inside its reference area, which layer a
// window definition belongs to, and which id a new dialog gets.

#include <cstdint>
#include <functional>

namespace dk {

struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

// Centred horizontally, a third of the free height down (divisions
// truncating toward zero).
Box CentredBox(const Box& area, int32_t width, int32_t height);

// Pulls a window rectangle into the reference area so that its title bar
// side stays inside: it may hang out on the far sides by all but
// min(w / 2, 120) or min(h / 2, 90) pixels.  Side-title windows (title bar
// down the left side) keep their left edge inside instead.  True when the
// rectangle moved.
bool PullIntoArea(Box& box, const Box& area, bool sideTitle);

// Placement results.
enum PlacementResult : int16_t { kPlacedRemembered = 0, kPlacedCentred = 1, kPlacedMoved = 2 };

// Window layers.
enum WindowLayer : int16_t { kDocumentLayer = 0, kFloatingLayer = 1, kModalLayer = 2 };
int16_t LayerFromProcID(int16_t procID);
// Floating windows whose title bar runs down the left side.
inline bool IsSideTitleProcID(int16_t procID) { return procID == 1073 || procID == 1075; }

// A positive layout id used by no open dialog is the dialog's id; else the
// first of -1 ... -32767 that is free; 0 when none is (or the layout id is
// negative).
int16_t AllocateDialogId(int16_t layoutId, const std::function<bool(int16_t)>& used);

}  // namespace dk
