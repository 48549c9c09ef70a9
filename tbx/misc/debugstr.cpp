#include <windows.h>

#include <cstdio>
#include <cstring>

#include "include/emulation.h"
#include "include/misc.h"

// The debugger string, counted-string copies and the ignored sleep queue.

namespace {

enum : UInt32 { kBreak = 0x01, kOutput = 0x02, kBeep = 0x04, kDontAsk = 0x10 };
UInt32 g_switches = 0;

}  // namespace

extern "C" void TBXAPI debugstr(const char* text)
{
    if (!text)
        text = "";
    if (!(g_switches & kDontAsk)) {
        char message[256];
        std::snprintf(message, sizeof message, "%s\n%s", text,
                      "Do you want to switch to Beeps instead ?\n(Cancel Breaks to the debugger)");
        int answer = MessageBoxA(TbxFrameWindow(), message, "debugstr", MB_YESNOCANCEL);
        if (answer == IDYES)
            g_switches ^= kDontAsk | kBeep;
        else if (answer == IDCANCEL)
            g_switches |= kBreak;
    }
    if (g_switches & kBeep)
        MessageBeep(MB_OK);
    if (g_switches & kOutput)
        OutputDebugStringA(text);
    if (g_switches & kBreak)
        DebugBreak();
}

extern "C" StringPtr TBXAPI PLstrcpy(StringPtr dst, ConstStr255Param src)
{
    if (dst && src)
        std::memmove(dst, src, size_t(src[0]) + 1);
    return dst;
}

extern "C" void TBXAPI SleepQInstall(void*)
{
}

extern "C" void TBXAPI SleepQRemove(void*)
{
}

void TbxTextToCounted(const char* text, StringPtr counted)
{
    if (!text || !counted)
        return;
    size_t n = std::strlen(text);
    if (n > 255)
        n = 255;
    std::memmove(counted + 1, text, n);
    counted[0] = UInt8(n);
}
