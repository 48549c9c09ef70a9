#include "ftio.h"

#include "resultcodes.h"

#include <cstring>

namespace {

constexpr int32_t kGrowStep = 16384;

int16_t HandleWrite(FTIo* io, int32_t length, const void* source)
{
    if (!io->handle || io->reading || length < 0)
        return -1;
    const int64_t needed = int64_t(io->base) + io->position + length;
    if (needed > INT32_MAX)
        return kFileMemFull;
    if (MemHandleSize(io->handle) < needed) {
        const int32_t size = int32_t((needed / kGrowStep + 1) * kGrowStep);
        if (!MemSetHandleSize(io->handle, size) || MemHandleSize(io->handle) != size)
            return kFileMemFull;
    }
    if (length > 0)
        std::memcpy(*io->handle + io->base + io->position, source, size_t(length));
    io->position += length;
    if (io->end < io->position)
        io->end = io->position;
    return 0;
}

int16_t HandleRead(FTIo* io, int32_t length, void* destination)
{
    if (!io->handle || !io->reading || length < 0)
        return -1;
    if (int64_t(io->position) + length > io->end)
        return kFileEOFErr;
    // The end was given by the caller: never read past the handle itself.
    if (int64_t(io->base) + io->position + length > MemHandleSize(io->handle))
        return kFileEOFErr;
    if (length > 0)
        std::memcpy(destination, *io->handle + io->base + io->position, size_t(length));
    io->position += length;
    return 0;
}

int16_t HandleGetPos(FTIo* io, int32_t* position)
{
    if (!io->handle)
        return -1;
    *position = io->position;
    return 0;
}

int16_t HandleSetPos(FTIo* io, int32_t position)
{
    if (!io->handle || !io->reading || position < 0 || position > io->end)
        return -1;
    io->position = position;
    return 0;
}

int16_t HandleGetEOF(FTIo* io, int32_t* length)
{
    if (!io->handle)
        return -1;
    *length = io->end;
    return 0;
}

int16_t HandleJump(FTIo* io, int32_t distance)
{
    if (!io->handle || !io->reading)
        return -1;
    const int64_t target = int64_t(io->position) + distance;
    if (target > io->end) {
        io->position = io->end;
        return kFileEOFErr;
    }
    if (target < 0)
        return -1;
    io->position = int32_t(target);
    return 0;
}

}  // namespace

int16_t FTIoInitHandle(FTIo* io, bool reading, Handle handle, int32_t base, int32_t size)
{
    std::memset(io, 0, sizeof *io);
    io->write = HandleWrite;
    io->read = HandleRead;
    io->getPos = HandleGetPos;
    io->setPos = HandleSetPos;
    io->getEOF = HandleGetEOF;
    io->jump = HandleJump;
    io->reading = reading ? 1 : 0;
    io->handle = handle;
    io->base = base;
    io->end = reading ? size : 0;
    return 0;
}

int16_t FTIoWrite(FTIo* io, int32_t length, const void* source) { return io->write(io, length, source); }
int16_t FTIoRead(FTIo* io, int32_t length, void* destination) { return io->read(io, length, destination); }
int16_t FTIoGetPos(FTIo* io, int32_t* position) { return io->getPos(io, position); }
int16_t FTIoSetPos(FTIo* io, int32_t position) { return io->setPos(io, position); }
int16_t FTIoGetEOF(FTIo* io, int32_t* length) { return io->getEOF(io, length); }
int16_t FTIoJump(FTIo* io, int32_t distance) { return io->jump(io, distance); }
