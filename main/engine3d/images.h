// Image files of the 3D engine's data-file layer: pixel maps, GIF and TIFF
// reading and writing.
#pragma once

#include "gif.h"
#include "imagerec.h"
#include "tiff.h"
