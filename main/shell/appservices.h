// Services of the application shell's menus and program windows that
// other subsystems call before the shell's menus, command table and window
// records are built (see pending.cpp).
#pragma once

#include <cstdint>

struct GrafPort;  // the Toolbox window (WindowPtr)
struct Picture;   // the Toolbox picture (PicHandle is Picture**)

// Whether the command's menu item is enabled; enabling or disabling it.
bool IsCommandEnabled(uint32_t command);
void EnableCommand(bool enable, uint32_t command);

// Resizes a registered window within the screen limits of its kind.
void ResizeAppWindow(GrafPort* window, int16_t width, int16_t height);
// Keeps the picture as the window's image; false when the window does not
// take it (the caller still owns it then).
bool SetWindowPicture(GrafPort* window, Picture** picture);

// Makes the name a document title of the file kind: it ends with the
// kind's extension (or the given one) exactly once and stays within 31
// characters. True when the name was changed.
bool MakeDocTitle(char* name, int16_t fileKind, const char* extension);
