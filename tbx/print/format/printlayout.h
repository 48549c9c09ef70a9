#pragma once

// Geometry and text fitting of the print dialogs, and the choice of a
// lower print resolution, without the platform.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace prfmt {

struct Box {
    int32_t left, top, right, bottom;
};

// The filled parts of the abort dialog's progress bar: `bar` is the bar
// inside its edge, `filled` the filled width in pixels.
std::vector<Box> ProgressBarFills(const Box& bar, int32_t filled);

// Shortens a path until `measure` finds it no wider than `width`: a first
// folder becomes "...", further folders go, then the name loses characters
// in front of a "... " marker.  `isLead` tells double-byte lead bytes.
void FitPathText(std::string& text, int32_t width, const std::function<int32_t(const std::string&)>& measure,
                 const std::function<bool(unsigned char)>& isLead);

// Where a dialog of w x h goes relative to a reference window (its window
// rectangle and its client rectangle in screen coordinates): n = -1 top-right
// corner of the client area; n >= 2 centred across, 1/n of the free height
// down, on a reference no wider than 4:3.  False: the dialog stays.
bool PlaceDialogBox(int n, const Box& reference, const Box& client, int32_t w, int32_t h, int32_t* left, int32_t* top);

// The next lower square resolution among the printer's (x, y) pairs below
// the current one (x below `currentX` or y below `currentY`): the largest.
// False when there is none.
bool ChooseLowerResolution(const std::vector<int32_t>& pairs, int32_t currentX, int32_t currentY, int32_t* x,
                           int32_t* y);

// The paper-size check's results, and its repetition: `once` runs one
// check; while it lowers the resolution it runs again, at most `maxSteps`
// times in all (a driver may answer that it took a lower setting and go on
// reporting too large a page).  The page fitting after a lowering gives
// kLowered; running out of steps gives kCannotFit.
enum : uint8_t { kPageFits = 0, kLowered = 1, kCannotFit = 2, kCheckFailed = 0xFF };
uint8_t RepeatPaperSizeCheck(const std::function<uint8_t()>& once, int maxSteps);

}  // namespace prfmt
