#include "enginehost.h"

namespace {

bool NoBreak(int16_t) { return false; }
void Nothing(int16_t) {}
uint8_t NoProjection(double*, double*, double*) { return 0; }
void NoPictures() {}
int16_t NoDefaultTexture() { return -1111; }
int32_t NoPictureBytes() { return 0; }
bool InMemory() { return false; }

const EngineHost defaults = {NoBreak, Nothing, Nothing, NoProjection, NoPictures, NoDefaultTexture, NoPictureBytes, InMemory};
EngineHost current = defaults;

template <typename F>
void Take(F& dst, F src, F fallback)
{
    dst = src ? src : fallback;
}

}  // namespace

const EngineHost& CurrentEngineHost() { return current; }

void SetEngineHost(const EngineHost* host)
{
    if (!host) {
        current = defaults;
        return;
    }
    Take(current.ttBreak, host->ttBreak, defaults.ttBreak);
    Take(current.ttBegLong, host->ttBegLong, defaults.ttBegLong);
    Take(current.ttEndLong, host->ttEndLong, defaults.ttEndLong);
    Take(current.projectPoint3D, host->projectPoint3D, defaults.projectPoint3D);
    Take(current.releaseTexturePictures, host->releaseTexturePictures, defaults.releaseTexturePictures);
    Take(current.addDefaultTexture, host->addDefaultTexture, defaults.addDefaultTexture);
    Take(current.texturePicturesSize, host->texturePicturesSize, defaults.texturePicturesSize);
    Take(current.pageTemporaryArrays, host->pageTemporaryArrays, defaults.pageTemporaryArrays);
}
