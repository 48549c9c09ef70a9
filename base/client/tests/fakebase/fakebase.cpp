#include <cstdint>
#include <cstring>

// A stand-in for the base environment library: it answers every code with
// a table of its own except those it is told to leave out, and counts the
// calls of GetInterface.

#define FAKE_CDECL __attribute__((ms_abi))

namespace {
int calls;
uint32_t missing[32];
int missingCount;
void* tables[64][4];
}  // namespace

extern "C" const void* FAKE_CDECL GetInterface(uint32_t code)
{
    ++calls;
    for (int i = 0; i < missingCount; ++i)
        if (missing[i] == code)
            return nullptr;
    return tables[code % 64];
}

// codes: four characters each, the codes to leave unanswered.
extern "C" void FAKE_CDECL FakeConfigure(const char* codes)
{
    calls = 0;
    missingCount = 0;
    for (size_t n = std::strlen(codes); n >= 4 && missingCount < 32; n -= 4, codes += 4)
        missing[missingCount++] = uint32_t(uint8_t(codes[0])) << 24 | uint32_t(uint8_t(codes[1])) << 16 |
                                  uint32_t(uint8_t(codes[2])) << 8 | uint8_t(codes[3]);
}

extern "C" int FAKE_CDECL FakeCalls() { return calls; }
