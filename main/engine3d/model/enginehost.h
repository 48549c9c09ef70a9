// Services of the engine's neighbours that are not built into this layer:
// the process window (progress and cancel), the 3D projection, textures
// and the program's virtual memory setting.  The program installs them;
// until then each answers the way it reports failure or does nothing.
#pragma once

#include <cstdint>

// The Windows calling convention of the host's slots and their callbacks.
#define SW_ENGINE_CALL __attribute__((ms_abi))

struct EngineHost {
    // True when the user asked to stop the running long operation.
    bool (*ttBreak)(int16_t swtch);
    void (*ttBegLong)(int16_t swtch);
    void (*ttEndLong)(int16_t swtch);
    // Projects a model point in place; 0 when it cannot be projected.
    uint8_t (*projectPoint3D)(double* x, double* y, double* z);
    // Texture pictures of the current model.
    void (*releaseTexturePictures)();
    // Puts the host's default texture into an empty texture list; 0 or -1111.
    int16_t (*addDefaultTexture)();
    int32_t (*texturePicturesSize)();
    // Whether the temporary arrays page to swap files (the program's
    // virtual memory setting).
    bool (*pageTemporaryArrays)();
};

// The functions in use; never null members.
const EngineHost& CurrentEngineHost();
// Installs host (null members keep the defaults); null restores all.
void SetEngineHost(const EngineHost* host);
