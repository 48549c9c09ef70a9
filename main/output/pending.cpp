// Services of the output code that others already call; each answers the
// way the service reports failure until its part is built.
#include "fonts.h"

namespace {
constexpr int16_t kUnknownScript = int16_t(0x8000);
}

// The vector fonts and their width tables are not there yet.
int16_t ScriptOfFontValue(int16_t) { return kUnknownScript; }
