#include "windowrecords.h"

#include <cstring>
#include <initializer_list>

#include "context.h"
#include "shellhost.h"

namespace {

Handle windowRects = nullptr;
Handle rememberedViews = nullptr;
// In the order they are made: 20/22, 28, 23-27/29/57, 30-32, 21.
Handle templates[kTemplateGroupCount] = {};
ContextSwitchValues switchValues{};
Handle findString = nullptr;
Handle replaceString = nullptr;

int RememberedSlot(int16_t kind) { return kind >= 21 && kind <= 23 ? kind - 21 : -1; }

RememberedViews* Views() { return HandleData<RememberedViews>(rememberedViews); }

void OriginBlocks(DisplayState& t)
{
    uint8_t coord[kDisplayBlockSize] = {};
    CurrentShellHost().originInputCoord(coord);
    for (auto& block : t.blocks)
        std::memcpy(block, coord, sizeof coord);
}

void FillTemplate(DisplayState& t, int group, int16_t tool)
{
    const DisplayState& cur = CurrentDisplayState();
    t = DisplayState{};
    t.zoomCount = 1;
    t.currentZoom = 1;
    t.zoom[0] = cur.zoom[0];
    t.displayByte = tool == 2 ? 1 : 0;
    t.mode = 1;
    if (group != 2) {
        t.flagA = cur.flagA;
        t.flagB = cur.flagB;
        std::memcpy(t.block240, cur.block240, sizeof t.block240);
    }
    if (group == 4) {
        double box[4];
        if (CurrentShellHost().currentViewBox(box))
            t.zoom[0] = BoxType{box[0], box[1], box[2], box[3]};
        OriginBlocks(t);
        return;
    }
    t.scrollExtent = cur.scrollExtent;
    t.keptExtent = cur.keptExtent;
    t.useKeptExtent = cur.useKeptExtent;
    if (group == 2) {
        OriginBlocks(t);
        t.displayByte = 1;
        return;
    }
    std::memcpy(t.blocks, cur.blocks, sizeof t.blocks);
    if (group == 0)
        t.mode = cur.mode;
}

}  // namespace

ContextSwitchValues& SwitchValues() { return switchValues; }

bool NewWindowRecords()
{
    bool ok = true;
    auto make = [&ok](Handle& h, int32_t size) {
        h = MemNewHandle(size, kMemClear);
        ok = ok && h;
    };
    make(windowRects, kWindowRectsSize);
    make(rememberedViews, int32_t(sizeof(RememberedViews)));
    for (Handle& t : templates)
        make(t, int32_t(sizeof(DisplayState)));
    return ok;
}

void ResetWindowRects()
{
    if (windowRects)
        std::memset(*windowRects, 0, kWindowRectsSize);
    CurrentShellHost().resetPaletteFlags();
}

void InitDisplayTemplates()
{
    const int16_t tool = CurrentShellHost().currentTool();
    switchValues.keptToolCode = tool;
    for (int group : {0, 1, 2}) {
        if (DisplayState* t = HandleData<DisplayState>(templates[group]))
            FillTemplate(*t, group, tool);
    }
    DisplayState* pictures = HandleData<DisplayState>(templates[3]);
    const DisplayState* others = HandleData<DisplayState>(templates[2]);
    if (pictures && others)
        *pictures = *others;
    if (DisplayState* t = HandleData<DisplayState>(templates[4]))
        FillTemplate(*t, 4, tool);

    std::memset(switchValues.tool3DHeights, 0, sizeof switchValues.tool3DHeights);
    std::memset(switchValues.keptBaseHeights, 0, sizeof switchValues.keptBaseHeights);
    for (int16_t& v : switchValues.libPartToolValues)
        v = 1;
    switchValues.libPartValuesAside = 0;
    switchValues.baseHeightsWaiting = 0;
    switchValues.contextEntryFlag = 0;
    switchValues.renderStartTick = 0;
}

void DisposeWindowRecords()
{
    MemDisposeHandle(&windowRects);
    MemDisposeHandle(&rememberedViews);
    for (Handle& t : templates)
        MemDisposeHandle(&t);
}

void DisposeFindStrings()
{
    MemDisposeHandle(&findString);
    MemDisposeHandle(&replaceString);
}

Handle GetWindowRectsRecord() { return windowRects; }

int TemplateGroupOfKind(int16_t kind)
{
    if (kind == 20 || kind == 22)
        return 0;
    if (kind == 28)
        return 1;
    if ((kind >= 23 && kind <= 27) || kind == 29 || kind == 57)
        return 2;
    if (kind >= 30 && kind <= 32)
        return 3;
    if (kind == 21)
        return 4;
    return -1;
}

DisplayState* DisplayTemplate(int16_t kind)
{
    const int group = TemplateGroupOfKind(kind);
    return group < 0 ? nullptr : HandleData<DisplayState>(templates[group]);
}

void SetKindViewTransform(int16_t kind, const uint8_t* transform)
{
    const int slot = RememberedSlot(kind);
    RememberedViews* v = Views();
    if (slot < 0 || !v)
        return;
    std::memcpy(v->transform[slot], transform, sizeof v->transform[slot]);
    v->valid[slot] = 1;
}

bool GetKindViewTransform(int16_t kind, uint8_t* transform)
{
    const int slot = RememberedSlot(kind);
    const RememberedViews* v = Views();
    if (slot < 0 || !v || !v->valid[slot])
        return false;
    std::memcpy(transform, v->transform[slot], sizeof v->transform[slot]);
    return true;
}

Handle& FindStringHandle() { return findString; }
Handle& ReplaceStringHandle() { return replaceString; }
