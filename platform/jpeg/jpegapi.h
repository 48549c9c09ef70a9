#pragma once

// The exports of JPEG.DLL, which programs load by name.  Results are
// non-zero on success.  DIB buffers are packed DIBs (info header, colour
// table, rows); buffers the library hands out stay valid until given back
// through FreeDIBBuffer or FreeJPEGBuffer, which clear the caller's pointer.

#include <windows.h>

extern "C" {

// JPEG file at `path` to a new DIB.
BOOL WINAPI ConvertJPEGFileToDIB(const char* path, void** dib);
// JPEG bytes to a new DIB.  The JPEG occupies the first `dataLength` bytes
// of a block of `blockSize` bytes (`dataLength` 0: the whole block); a
// length beyond the block is refused.
BOOL WINAPI ConvertJPEGToDIB(const void* data, LONG blockSize, LONG dataLength, void** dib);
// DIB to a JPEG file.  `depth` 24 colour, 40 grey, 0 grey for a DIB whose
// colour table is all grey, else colour; `quality` 1..100.  An existing
// file is replaced only once the new one is complete.
BOOL WINAPI ConvertDIBToJPEGFile(const void* dib, const char* path, LONG depth, LONG quality);
// DIB to new JPEG bytes.
BOOL WINAPI ConvertDIBToJPEG(const void* dib, void** jpeg, LONG* length, LONG depth, LONG quality);
void WINAPI FreeJPEGBuffer(void** jpeg);
void WINAPI FreeDIBBuffer(void** dib);

}  // extern "C"

// Callers bind the library by name; these are the types of its entries.
typedef decltype(&ConvertJPEGFileToDIB) ConvertJPEGFileToDIBProc;
typedef decltype(&ConvertJPEGToDIB) ConvertJPEGToDIBProc;
typedef decltype(&ConvertDIBToJPEGFile) ConvertDIBToJPEGFileProc;
typedef decltype(&ConvertDIBToJPEG) ConvertDIBToJPEGProc;
typedef decltype(&FreeJPEGBuffer) FreeJPEGBufferProc;
typedef decltype(&FreeDIBBuffer) FreeDIBBufferProc;
