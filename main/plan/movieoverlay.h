// The plan drawing's overlay of recorded movie frames (the camera path and
// marks drawn over each frame), which the common library's window capture
// calls while a movie is open.
#pragma once

struct GrafPort;  // the Toolbox window and graphics world

// Draws the overlay of the window's frame into the world.
void DrawMovieOverlay(GrafPort* window, GrafPort* world);
