#include "moviesettings.h"

namespace {

struct Recording {
    bool on = false;
    uint8_t mode = 0;
    int16_t depth = 0;
} gRecording;

}  // namespace

int16_t MovieDepthOfRequest(int16_t depth)
{
    if (depth == 24)
        return 32;
    return depth > 32 ? int16_t(depth - 32) : depth;
}

void SetMovieRecording(int16_t depth, uint8_t mode)
{
    gRecording.depth = MovieDepthOfRequest(depth);
    gRecording.on = true;
    gRecording.mode = mode;
}

void ClearMovieRecording()
{
    gRecording.on = false;
    gRecording.mode = 0;
}

bool IsMovieRecording() { return gRecording.on; }
uint8_t MovieRecordingMode() { return gRecording.mode; }
int16_t MovieDepth() { return gRecording.depth; }

int16_t MovieFrameHeaderMode() { return gRecording.on && gRecording.mode == 0 ? 0 : 64; }

bool IsMovieKeyFrame(int32_t counter, int32_t interval)
{
    return interval != 0 && counter % interval == 0;
}
