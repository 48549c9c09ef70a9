#include "include/managers.h"
#include "include/text.h"
#include "quickdraw/qdinternal.h"

// What start-up and shut-down run of QuickDraw, the fonts and the
// international settings.

bool TbxStartCursors();
void TbxEndCursors();

namespace {

bool StartQuickDraw()
{
    qdi::StartQuickDraw();
    return TbxStartCursors();
}

void EndQuickDraw()
{
    qdi::EndQuickDraw();
    TbxEndCursors();
}

bool StartInternational()
{
    LoadIntlSettings();
    return true;
}

const bool g_registered = [] {
    TbxManagerHooks& hooks = TbxHooks();
    hooks.startQuickDraw = StartQuickDraw;
    hooks.endQuickDraw = EndQuickDraw;
    hooks.startInternational = StartInternational;
    hooks.startFonts = LoadFontTable;
    hooks.endFonts = FreeFontTable;
    return true;
}();

}  // namespace
