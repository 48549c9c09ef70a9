// Services of the modules subsystem that other subsystems already call;
// each answers the way the service reports failure until it is built.
#include "moviewrappers.h"

namespace {
constexpr int16_t kNotAvailable = -1111;
const BWQTEntries kUnbound = {};
}  // namespace

const BWQTEntries* BWQTBinding() { return &kUnbound; }

int16_t BWQTInit(bool* available)
{
    if (available)
        *available = false;
    return kNotAvailable;
}

void BWQTExit(bool) {}

int16_t BWQTAddFrame(PixMapHandle, uint8_t, MovieState*) { return kNotAvailable; }

int16_t BWQTBegMovieShow(int16_t, const char*, int32_t, int16_t, uint8_t, MovieState*) { return kNotAvailable; }

int16_t BWQTCreateInfoText(int16_t, const char*, const void*) { return kNotAvailable; }

int16_t BWQTSetCompression(int32_t, int32_t, int32_t, int32_t) { return kNotAvailable; }

void BWQTSetSlidePars(int16_t, int16_t, const char*) {}
