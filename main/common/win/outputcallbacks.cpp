#include "outputcallbacks.h"

#include "include/resources.h"
#include "include/system.h"
#include "include/text.h"

#include "client.h"
#include "outputtexts.h"
#include "reports.h"

namespace {

constexpr uint32_t kLocStringType = 0x53545223;  // 'STR#'
constexpr uint32_t kFixStringType = 0x53545266;  // 'STRf'
constexpr uint32_t kMenuStringType = 0x4D535452; // 'MSTR'
constexpr uint32_t kSoundType = 0x736E6420;      // 'snd '
constexpr int16_t kFirstSound = 1000;
constexpr int16_t kPatternList = 1000;
constexpr int32_t kBlackColor = 33, kWhiteColor = 30;
constexpr int16_t kApplicationFont = 1, kCopyMode = 8;

bool gBeepsDisabled = false;
bool gBeepSilence = false;

}  // namespace

bool GetResString(char* buffer, uint32_t type, int32_t list, int32_t index)
{
    if (!buffer)
        return false;
    buffer[0] = 0;
    Handle h = GetResource(type, int16_t(list));
    if (h && ResError() == 0 && *h) {
        int32_t size = MemGetHandleSize(h);
        if (size > 0 && StringOfList(*h, size_t(size), index, buffer, kResStringSize))
            return true;
    }
    StringFallbackText(buffer, kResStringSize, type, list, index);
    return false;
}

bool GetMstrString(char* buffer, int32_t list, int32_t index)
{
    return GetResString(buffer, kMenuStringType, list, index);
}

int32_t LocStringCallback(char* buffer, int32_t list, int32_t index)
{
    return GetResString(buffer, kLocStringType, list, index);
}

int32_t FixStringCallback(char* buffer, int32_t list, int32_t index)
{
    return GetResString(buffer, kFixStringType, list, index);
}

int32_t ErrorTextCallback(int32_t code, char* buffer)
{
    if (!buffer)
        return false;
    buffer[0] = 0;
    int16_t index = ErrorTextIndex(code);
    if (index == 0 || !OUGetLocString(buffer, kErrorTextList, index) || !buffer[0]) {
        buffer[0] = 0;
        return false;
    }
    return true;
}

int32_t BeepCallback(int32_t number)
{
    if (gBeepsDisabled || (gBeepSilence && number > 1 && number < 7))
        return 0;
    Handle sound = GetResource(kSoundType, int16_t(kFirstSound + number));
    if (sound && ResError() == 0) {
        SInt32 volume = 0;
        if (GetDefaultOutputVolume(&volume) == 0 && volume <= 0)
            return 0;
        if (SndPlay(nullptr, sound, true) == 0)
            return 0;
    }
    SysBeep(1);
    return 0;
}

void SetBeepsEnabled(bool enabled) { gBeepsDisabled = !enabled; }
void SetBeepSilence(bool silent) { gBeepSilence = silent; }

void FillRegion(RgnHandle region, const Pattern* pattern) { MFillRgn(region, pattern); }

void SetStdColors()
{
    BackColor(kWhiteColor);
    ForeColor(kBlackColor);
}

void ForeColorBlack() { ForeColor(kBlackColor); }

void EraseRectRGB(const Rect* rect, const RGBColor* colour)
{
    RGBBackColor(colour);
    EraseRect(rect);
}

void GetListPattern(Pattern* pattern, int16_t index) { GetIndPattern(pattern, kPatternList, index); }

void SetTextDrawing(int16_t size)
{
    TextFont(kApplicationFont);
    TextSize(size);
    PenMode(kCopyMode);
}

void PenNormalize() { PenNormal(); }

void DrawStringAt(int32_t x, int32_t y, const char* text)
{
    auto fit = [](int32_t v) { return int16_t(v < -32767 || v > 32767 ? 32767 : v); };
    MMoveTo(fit(x), fit(y));
    drawstring(text);
}

void SetSystemDialogColors()
{
    RGBColor back, fore;
    Cref2Rgb(GetSysColor(COLOR_BTNFACE), &back);
    Cref2Rgb(GetSysColor(COLOR_WINDOWTEXT), &fore);
    RGBBackColor(&back);
    RGBForeColor(&fore);
}
