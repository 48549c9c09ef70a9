// A stream that reads or writes either an open file of the file layer or
// a growing memory handle through one set of six operations, so that the
// same serialisation code can write to disk or to memory.  A caller may
// also fill a record with operations of its own.
#pragma once

#include <cstdint>

#include "client.h"

struct FTIo;
typedef int16_t (*FTIoWriteProc)(FTIo* io, int32_t length, const void* source);
typedef int16_t (*FTIoReadProc)(FTIo* io, int32_t length, void* destination);
typedef int16_t (*FTIoGetPosProc)(FTIo* io, int32_t* position);
typedef int16_t (*FTIoSetPosProc)(FTIo* io, int32_t position);
typedef int16_t (*FTIoGetEOFProc)(FTIo* io, int32_t* length);
typedef int16_t (*FTIoJumpProc)(FTIo* io, int32_t distance);

struct FTIo {
    FTIoWriteProc write;
    FTIoReadProc read;
    FTIoGetPosProc getPos;
    FTIoSetPosProc setPos;
    FTIoGetEOFProc getEOF;
    FTIoJumpProc jump;
    uint8_t reading;  // 0 writing
    int16_t fileId;   // file streams
    Handle handle;    // handle streams
    int32_t base;
    int32_t end;
    int32_t position;
};

// Handle stream: position 0; the end is size when reading, else 0.
int16_t FTIoInitHandle(FTIo* io, bool reading, Handle handle, int32_t base, int32_t size);

int16_t FTIoWrite(FTIo* io, int32_t length, const void* source);
int16_t FTIoRead(FTIo* io, int32_t length, void* destination);
int16_t FTIoGetPos(FTIo* io, int32_t* position);
int16_t FTIoSetPos(FTIo* io, int32_t position);
int16_t FTIoGetEOF(FTIo* io, int32_t* length);
int16_t FTIoJump(FTIo* io, int32_t distance);
