// The 92-byte stored form of a block descriptor.
#include <cstring>

#include "vmarray.h"

namespace {

struct Writer {
    uint8_t* at;
    template <typename T> void Put(T v)
    {
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
    }
    void Token(const void* handle) { Put<uint32_t>(handle ? 1u : 0u); }
};

struct Reader {
    const uint8_t* at;
    template <typename T> T Get()
    {
        T v;
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return v;
    }
};

}  // namespace

void VMDescToBytes(const VMDESC* vm, uint8_t* bytes)
{
    Writer w{bytes};
    w.Put(vm->count);
    w.Put(vm->capacity);
    w.Put(vm->pageCount);
    w.Put(vm->elemSize);
    w.Token(vm->window);
    w.Put(vm->winFirst);
    w.Put(vm->winLast);
    w.Put(vm->partFirst);
    w.Put(vm->partLast);
    w.Put(vm->access);
    w.Put(vm->state);
    w.Put(vm->fileCapacity);
    w.Put(vm->fileId);
    w.Put(vm->fileNumber);
    w.Put(vm->folderId);
    w.Put(vm->fileOpen);
    w.Put(vm->reserved1);
    w.Put(vm->openCount);
    w.Put(vm->mode);
    w.Put(vm->appendHint);
    w.Put(vm->tailState);
    w.Put(vm->tailFirst);
    w.Put(vm->tailLast);
    w.Token(vm->tailHandle);
    w.Put(vm->tailSize);
    w.Put(vm->tailLoads);
    w.Put(vm->reserved2);
    w.Put(vm->windowShortfall);
    w.Put<uint32_t>(vm->windowReleased);
}

bool VMDescFromBytes(const uint8_t* bytes, int16_t elemSize, VMDESC* vm)
{
    Reader r{bytes};
    VMDESC d = {};
    d.count = r.Get<int32_t>();
    d.capacity = r.Get<int32_t>();
    d.pageCount = r.Get<int16_t>();
    d.elemSize = r.Get<int16_t>();
    r.Get<uint32_t>();  // the resident memory of the writing run
    r.Get<int32_t>();
    r.Get<int32_t>();
    r.Get<int32_t>();
    r.Get<int32_t>();
    r.Get<int16_t>();
    r.Get<uint16_t>();
    d.fileCapacity = r.Get<int32_t>();
    d.fileId = r.Get<int16_t>();
    d.fileNumber = r.Get<int16_t>();
    d.folderId = r.Get<int16_t>();
    r.Get<int16_t>();
    d.reserved1 = r.Get<uint32_t>();
    d.openCount = r.Get<int32_t>();
    d.mode = r.Get<uint8_t>();
    r.Get<uint8_t>();
    r.Get<uint16_t>();
    r.Get<int32_t>();
    r.Get<int32_t>();
    r.Get<uint32_t>();
    d.tailSize = r.Get<int32_t>();
    d.tailLoads = r.Get<int32_t>();
    d.reserved2 = r.Get<uint32_t>();
    r.Get<int32_t>();
    r.Get<uint32_t>();
    if (d.elemSize != elemSize || d.count < 0 || d.capacity < d.count || d.pageCount < 1 ||
        d.fileCapacity < 0 || d.mode == kVMMemoryOnly || d.mode > kVMMemoryOnly ||
        int64_t(d.capacity) * elemSize > INT32_MAX)
        return false;
    // The elements are read back from the swap file when first used.
    d.mode = kVMPaged;
    d.winFirst = d.partFirst = d.tailFirst = -1;
    d.winLast = d.partLast = d.tailLast = -2;
    d.access = kVMReadOnly;
    d.windowReleased = 1;
    if (d.tailSize < 1)
        d.tailSize = d.pageCount;
    *vm = d;
    return true;
}
