#include "picturescale.h"

PicHandle ScalePicture(PicHandle picture, int16_t width, int16_t height)
{
    if (!picture || !*picture || width <= 0 || height <= 0)
        return nullptr;
    Rect frame = (*picture)->picFrame;
    PicHandle scaled = nullptr;
    if (!PictToDIBPict(picture, &frame, &scaled, width, height) || !scaled)
        return nullptr;
    (*scaled)->transferMode = (*picture)->transferMode;
    return scaled;
}
