#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vmarray.h"

#include "reports.h"
#include "resultcodes.h"
#include "vmfiles.h"

namespace {

// Swap files exist only while the file services are installed (a paged
// block is made memory-only without them), so these are never null when
// a block has or wants a file.
const VMFileServices& Files() { return *VMFiles(); }

enum : uint16_t { kResizing = 1, kGrowthFailed = 2, kChanged = 4 };
enum { kPurposeRead = 1, kPurposeGrow = 2, kPurposeReadWrite = 3 };
constexpr int8_t kPermissionReadWrite = 3;
constexpr int kSortStack = 32;

bool MemoryOnly(const VMDESC* vm) { return vm->mode == kVMMemoryOnly; }
bool HasPart(const VMDESC* vm) { return vm->partLast >= vm->partFirst; }
int32_t WindowElems(const VMDESC* vm)
{
    return vm->window && vm->elemSize > 0 ? MemHandleSize(vm->window) / vm->elemSize : 0;
}
bool WindowHolds(const VMDESC* vm, int32_t index) { return index >= vm->winFirst && index <= vm->winLast; }

// A handle of c elements, halving c after every failure; c becomes what was had.
// Memory sizes are 32-bit: a larger window is refused, never wrapped.
bool WindowBytes(int32_t elems, int16_t elemSize, int32_t* bytes)
{
    const int64_t n = int64_t(elems) * elemSize;
    *bytes = int32_t(n);
    return n >= 0 && n <= INT32_MAX;
}

Handle NewWindow(int32_t& c, int16_t elemSize)
{
    int32_t bytes = 0;
    for (; c > 0; c /= 2)
        if (!WindowBytes(c, elemSize, &bytes))
            continue;
        else if (Handle h = MemNewHandle(bytes))
            return h;
    return nullptr;
}

bool ResizeWindow(VMDESC* vm, int32_t elems)
{
    int32_t bytes = 0;
    if (!WindowBytes(elems, vm->elemSize, &bytes))
        return false;
    vm->state |= kResizing;
    const bool ok = MemSetHandleSize(vm->window, bytes) && WindowElems(vm) == elems;
    vm->state &= uint16_t(~kResizing);
    return ok;
}

// The file layer's last error of the swap file, cleared so that the
// block can go on after a failure.
int16_t FileError(VMDESC* vm, int16_t err)
{
    if (err && vm->fileId)
        Files().lastError(vm->fileId, true);
    return err;
}

// Byte figures of a swap file are 32-bit in the file layer: a block that
// would pass that size fails instead of wrapping to a wrong position.
int16_t FileBytes(const VMDESC* vm, int32_t elements, int32_t* bytes)
{
    const int64_t n = int64_t(elements) * vm->elemSize;
    if (n < 0 || n > INT32_MAX)
        return kErrReported;
    *bytes = int32_t(n);
    return 0;
}

int16_t SetFileLength(VMDESC* vm)
{
    int32_t bytes = 0;
    const int16_t err = FileBytes(vm, vm->capacity, &bytes);
    return err ? err : Files().setEOF(vm->fileId, bytes);
}

int16_t OpenSwap(VMDESC* vm, int purpose)
{
    if (vm->fileOpen)
        return 0;
    if (!vm->fileId && purpose == kPurposeRead)
        return kErrReported;
    ++vm->openCount;
    int16_t err;
    if (!vm->fileId) {
        if ((err = Files().createTmpFile(vm->folderId, vm->fileNumber, &vm->fileId)) != 0) {
            Files().releaseFile(&vm->fileId);
            return err;
        }
        err = Files().open(vm->fileId, kPermissionReadWrite);
        if (vm->fileCapacity < vm->capacity)
            vm->fileCapacity = vm->capacity;
        int32_t bytes = 0;
        if (!err)
            err = FileBytes(vm, vm->fileCapacity, &bytes);
        if (!err)
            err = Files().allocate(vm->fileId, &bytes);
    } else {
        err = Files().open(vm->fileId, kPermissionReadWrite);
    }
    if (!err)
        err = SetFileLength(vm);
    if (err) {
        Files().close(vm->fileId);
        return FileError(vm, err);
    }
    vm->fileOpen = 1;
    return 0;
}

void CloseIfIdle(VMDESC* vm)
{
    if (vm->fileOpen && !HasPart(vm)) {
        Files().close(vm->fileId);
        vm->fileOpen = 0;
    }
}

int16_t TransferFile(VMDESC* vm, bool write, int32_t first, int32_t n, char* data)
{
    if (n <= 0)
        return 0;
    int32_t position = 0, bytes = 0;
    int16_t err = FileBytes(vm, first - 1, &position);
    if (!err)
        err = FileBytes(vm, n, &bytes);
    if (!err)
        err = OpenSwap(vm, write ? kPurposeReadWrite : kPurposeRead);
    if (!err)
        err = Files().setPosition(vm->fileId, position);
    if (!err)
        err = write ? Files().write(vm->fileId, bytes, data) : Files().read(vm->fileId, bytes, data);
    err = FileError(vm, err);
    CloseIfIdle(vm);
    return err;
}

int16_t TransferWindow(VMDESC* vm, bool write, int32_t first, int32_t n)
{
    MemHandleOp(vm->window, 1);
    const int16_t err = TransferFile(vm, write, first, n, *vm->window + (first - vm->winFirst) * vm->elemSize);
    MemHandleOp(vm->window, 3);
    return err;
}

// Writes a changed window to the file.
int16_t WriteBack(VMDESC* vm)
{
    if (MemoryOnly(vm) || !vm->window || vm->winFirst < 1 || !(vm->state & kChanged))
        return 0;
    const int32_t n = std::min(vm->winLast, vm->count) - vm->winFirst + 1;
    const int16_t err = n > 0 ? TransferWindow(vm, true, vm->winFirst, n) : int16_t(0);
    if (!err)
        vm->state &= uint16_t(~kChanged);
    return err;
}

// Before the window gives up elements: without a file it is their only
// copy, so the file is made and they are written.
int16_t SaveWindow(VMDESC* vm)
{
    if (!vm->fileId && vm->count > 0)
        vm->state |= kChanged;
    return WriteBack(vm);
}

bool EnsureWindow(VMDESC* vm)
{
    if (vm->window)
        return true;
    int32_t c = vm->pageCount;
    vm->window = NewWindow(c, vm->elemSize);
    if (!vm->window)
        return false;
    vm->winFirst = -1;
    vm->winLast = -2;
    vm->windowReleased = 0;
    return true;
}

const char* SwapName(VMDESC* vm, char* name)
{
    name[0] = 0;
    if (vm->fileId)
        Files().getName(vm->fileId, name);
    else
        OUGetFixString(name, 10000, vm->fileNumber);
    return name;
}

void ReportIndex(VMDESC* vm, int16_t prefix, int32_t index)
{
    char name[kOUBufferSize];
    OUReportFormatted(2005, prefix, 2008, 1, {index, vm->count, SwapName(vm, name)});
}

// Places the window for element i and fills it from the file.
bool PageIn(VMDESC* vm, int32_t i)
{
    if (!HasPart(vm)) {
        vm->partFirst = i;
        vm->partLast = vm->count - i < vm->pageCount ? vm->capacity : vm->count;
    }
    const int32_t partLength = vm->partLast - vm->partFirst + 1;
    if (SaveWindow(vm)) {
        ReportIndex(vm, 6, i);
        return false;
    }
    if (partLength > WindowElems(vm))
        ResizeWindow(vm, partLength);
    const int32_t w = WindowElems(vm);
    vm->windowShortfall = w < partLength ? partLength : 0;
    int32_t f = vm->partFirst;
    if (i < vm->partFirst || i > vm->partLast || w < partLength)
        f = i - w / 2;
    if (f < 1)
        f = 1;
    if (vm->access == kVMSequentialWrite && vm->winFirst >= 1 && vm->winLast < i && i - vm->winLast - 1 < w)
        f = vm->winLast + 1;
    const int32_t last = std::min(vm->count, f + w - 1);
    vm->winFirst = f;
    vm->winLast = std::min(f + w - 1, vm->capacity);
    // Sequential writing does not read what the caller is about to write;
    // elements of the window beyond the part keep their stored values.
    int32_t readFrom = f;
    if (vm->access == kVMSequentialWrite && f == i)
        readFrom = std::max(f, vm->partLast + 1);
    if (readFrom <= last && TransferWindow(vm, false, readFrom, last - readFrom + 1)) {
        ReportIndex(vm, 6, i);
        return false;
    }
    if (vm->access == kVMReadOnly)
        vm->state &= uint16_t(~kChanged);
    else
        vm->state |= kChanged;
    return true;
}

// Makes element i resident; false when it could not be read.
bool MakeResident(VMDESC* vm, int32_t i)
{
    if (!EnsureWindow(vm))
        return false;
    if (WindowHolds(vm, i)) {
        if (vm->access != kVMReadOnly)
            vm->state |= kChanged;
        return true;
    }
    return PageIn(vm, i);
}

// Whole storage parts, and at least as much room again, so that appending
// element by element costs amortised constant time.
int32_t GrownCapacity(const VMDESC* vm, int32_t needed)
{
    const int64_t byParts = vm->capacity + int64_t(vm->pageCount) * ((needed - vm->capacity) / vm->pageCount + 1);
    const int64_t byDoubling = vm->capacity + (int64_t(vm->capacity) + vm->pageCount - 1) / vm->pageCount * vm->pageCount;
    return int32_t(std::min<int64_t>(std::max(byParts, byDoubling), INT32_MAX));
}

// Copies n elements between the block and plain memory, window by window.
int16_t CopyElements(VMDESC* vm, int32_t first, char* memory, int32_t n, bool intoBlock)
{
    if (n == 0)
        return 0;
    if (n < 0 || first < 1 || int64_t(first) + n - 1 > vm->count)
        return kErrReported;
    const int32_t size = vm->elemSize;
    if (MemoryOnly(vm)) {
        char* at = *vm->window + (first - 1) * size;
        std::memmove(intoBlock ? at : memory, intoBlock ? memory : at, size_t(n) * size_t(size));
        return 0;
    }
    const int32_t oldFirst = vm->partFirst, oldLast = vm->partLast;
    const int16_t oldAccess = vm->access;
    vm->partFirst = first;
    vm->partLast = first + n - 1;
    if (intoBlock && vm->access == kVMReadOnly)
        vm->access = kVMSequentialWrite;
    if (!intoBlock && vm->access == kVMSequentialWrite)
        vm->access = kVMReadWrite;
    int16_t err = 0;
    for (int32_t i = first, done = 0; done < n;) {
        if (!MakeResident(vm, i)) {
            err = kErrReported;
            break;
        }
        const int32_t k = std::min(n - done, vm->winLast - i + 1);
        char* at = *vm->window + (i - vm->winFirst) * size;
        std::memcpy(intoBlock ? at : memory + done * size, intoBlock ? memory + done * size : at,
                    size_t(k) * size_t(size));
        if (intoBlock)
            vm->state |= kChanged;
        done += k;
        i += k;
    }
    vm->partFirst = oldFirst;
    vm->partLast = oldLast;
    vm->access = oldAccess;
    CloseIfIdle(vm);
    return err;
}

// Moves elements inside one block or between two through a buffer.
int16_t CopyThrough(VMDESC* to, int32_t toFirst, VMDESC* from, int32_t fromFirst, int32_t n)
{
    const int32_t chunk = std::max<int32_t>(from->pageCount, 1);
    Ptr buffer = MemNewPtr(chunk * from->elemSize);
    if (!buffer)
        return kFileMemFull;
    int16_t err = 0;
    for (int32_t done = 0; done < n && !err; done += chunk) {
        const int32_t k = std::min(chunk, n - done);
        err = CopyElements(from, fromFirst + done, buffer, k, false);
        if (!err)
            err = CopyElements(to, toFirst + done, buffer, k, true);
    }
    MemDisposePtr(&buffer);
    return err;
}

void DeleteSwap(VMDESC* vm)
{
    if (!vm->fileId)
        return;
    if (vm->fileOpen) {
        Files().setEOF(vm->fileId, 0);
        Files().close(vm->fileId);
    }
    Files().lastError(vm->fileId, true);
    Files().deleteFile(vm->fileId);
    Files().releaseFile(&vm->fileId);
    vm->fileOpen = 0;
}

void Swap(VMDESC* vm, int32_t a, int32_t b, char* x, char* y)
{
    if (a == b)
        return;
    const size_t size = size_t(vm->elemSize);
    std::memcpy(x, VMElemPtr(vm, a), size);
    std::memcpy(y, VMElemPtr(vm, b), size);
    std::memcpy(VMElemPtr(vm, a), y, size);
    std::memcpy(VMElemPtr(vm, b), x, size);
}

}  // namespace

int16_t VMInit(VMDESC* vm, int16_t pageCount, int16_t elemSize, int16_t fileNumber, int16_t folderId,
               bool memoryOnly)
{
    std::memset(vm, 0, sizeof *vm);
    // Without the file services there is nowhere to page to.
    if (!VMFiles())
        memoryOnly = true;
    vm->mode = memoryOnly ? kVMMemoryOnly : kVMPaged;
    vm->tailFirst = -1;
    vm->tailLast = -2;
    vm->fileNumber = fileNumber;
    vm->folderId = folderId;
    vm->elemSize = elemSize;
    vm->partFirst = -1;
    vm->partLast = -2;
    vm->access = kVMReadWrite;
    vm->winFirst = 1;
    if (pageCount < 1 || elemSize < 1)
        return kErrReported;
    int32_t c = pageCount;
    if (memoryOnly) {
        vm->window = MemNewHandle(c * elemSize);
        if (!vm->window)
            return kFileMemFull;
    } else {
        vm->window = NewWindow(c, elemSize);
        vm->fileCapacity = 5 * c;
    }
    vm->pageCount = int16_t(c);
    vm->capacity = vm->winLast = c;
    vm->tailSize = c;
    return c > 0 ? int16_t(0) : int16_t(kFileMemFull);
}

int16_t VMTmpInit(VMDESC* vm, int16_t pageCount, int16_t elemSize, int16_t fileNumber, bool memoryOnly)
{
    const int16_t folder = VMFiles() ? VMFiles()->temporaryFolder() : int16_t(0);
    return VMInit(vm, pageCount, elemSize, fileNumber, folder, memoryOnly);
}

int16_t VMReInit(VMDESC* vm, bool deleteFile)
{
    MemDisposeHandle(&vm->tailHandle);
    if (vm->mode == kVMPagedTail)
        vm->mode = kVMPaged;
    vm->appendHint = 0;
    vm->tailState = 0;
    vm->tailFirst = -1;
    vm->tailLast = -2;
    if (!EnsureWindow(vm))
        return kFileMemFull;
    if (WindowElems(vm) > vm->pageCount)
        ResizeWindow(vm, vm->pageCount);
    vm->count = 0;
    vm->winFirst = 1;
    vm->partFirst = -1;
    vm->partLast = -2;
    vm->access = kVMReadWrite;
    vm->state = 0;
    vm->openCount = 0;
    vm->capacity = vm->winLast = WindowElems(vm);
    vm->pageCount = int16_t(vm->capacity);
    vm->tailSize = vm->pageCount;
    if (MemoryOnly(vm))
        return 0;
    if (deleteFile) {
        DeleteSwap(vm);
    } else if (vm->fileId) {
        int16_t err = OpenSwap(vm, kPurposeReadWrite);
        CloseIfIdle(vm);
        return err;
    }
    if (!vm->fileId && vm->fileCapacity < vm->capacity)
        vm->fileCapacity = vm->capacity;
    return 0;
}

int16_t VMReadyVMDESC(VMDESC* vm)
{
    if (MemoryOnly(vm))
        return 0;
    vm->partFirst = -1;
    vm->partLast = -2;
    vm->access = kVMReadOnly;
    return VMCloseFile(vm, false);
}

int16_t VMCloseFile(VMDESC* vm, bool force)
{
    if (!vm->fileOpen || (HasPart(vm) && !force))
        return 0;
    const int16_t last = Files().lastError(vm->fileId, true);
    const int16_t closed = Files().close(vm->fileId);
    vm->fileOpen = 0;
    return last ? last : closed;
}

int16_t VMSwitchMode(VMDESC* vm, int16_t mode)
{
    if ((mode == kVMPaged || mode == kVMPagedTail) && !MemoryOnly(vm)) {
        vm->mode = uint8_t(mode);
        return 0;
    }
    return mode == kVMMemoryOnly && MemoryOnly(vm) ? int16_t(0) : int16_t(kErrReported);
}

int32_t VMGetDescPart(VMDESC* vm, int32_t first, int32_t last, int16_t access)
{
    vm->access = access;
    if (!MemoryOnly(vm) && (last >= first || first <= 0)) {
        vm->partFirst = first;
        vm->partLast = last;
    }
    return last;
}

void* VMElemPtr(VMDESC* vm, int32_t index)
{
    if (index <= 0 || index > vm->count) {
        ReportIndex(vm, 5, index);
        EnsureWindow(vm);
        return vm->window ? *vm->window : nullptr;
    }
    if (MemoryOnly(vm))
        return *vm->window + (index - 1) * vm->elemSize;
    if (!MakeResident(vm, index))
        return vm->window ? *vm->window : nullptr;
    return *vm->window + (index - vm->winFirst) * vm->elemSize;
}

int16_t VMGetHandle(VMDESC* vm)
{
    if (!HasPart(vm) || MemoryOnly(vm))
        return 0;
    if (!EnsureWindow(vm))
        return 1;
    const int32_t first = std::max(vm->partFirst, 1);
    const int32_t last = std::min(vm->partLast, vm->capacity);
    if (WindowHolds(vm, first) && WindowHolds(vm, last))
        return 0;
    if (SaveWindow(vm))
        return 1;
    const int32_t partLength = vm->partLast - vm->partFirst + 1;
    const int32_t needed = std::max<int32_t>(partLength, vm->pageCount);
    const int32_t old = WindowElems(vm);
    if (old < needed) {
        // Halves between the old and the wanted size until memory is found.
        int32_t want = needed;
        while (want > old && !ResizeWindow(vm, want))
            want = old + (want - old) / 2;
        if (WindowElems(vm) <= old)
            return 1;
    }
    vm->winFirst = -1;  // placed anew at the part
    vm->winLast = -2;
    if (first <= vm->count && !PageIn(vm, first))
        return 1;
    return WindowHolds(vm, first) && vm->winLast >= last ? int16_t(0) : int16_t(2);
}

int16_t VMSpac(VMDESC* vm, int32_t* index) { return VMNspac(vm, 1, index); }

int16_t VMNspac(VMDESC* vm, int32_t n, int32_t* first)
{
    if (n < 0) {
        *first = vm->count;
        return kErrReported;
    }
    *first = vm->count + 1;
    if (n == 0)
        return 0;
    const int32_t needed = vm->count + n;
    if (MemoryOnly(vm)) {
        if (needed > vm->capacity) {
            const int32_t capacity = GrownCapacity(vm, needed);
            if (!ResizeWindow(vm, capacity))
                return kErrReported;
            vm->capacity = vm->winLast = capacity;
        }
        vm->count = needed;
        return 0;
    }
    if (!EnsureWindow(vm))
        return kFileMemFull;
    if (needed > vm->capacity) {
        const int32_t capacity = GrownCapacity(vm, needed);
        if (vm->winFirst < 1) {  // a released window starts empty after the last element
            vm->winFirst = vm->count + 1;
            vm->winLast = vm->count;
        }
        const int32_t oldLast = vm->winLast;
        if (ResizeWindow(vm, std::max<int32_t>(capacity - vm->winFirst + 1, vm->pageCount))) {
            vm->capacity = capacity;
            vm->winLast = std::min(vm->winFirst + WindowElems(vm) - 1, capacity);
            if (oldLast < vm->count && oldLast + 1 >= vm->winFirst &&
                TransferWindow(vm, false, oldLast + 1, vm->count - oldLast))
                return kErrReported;
            if (!vm->fileId)
                vm->fileCapacity = std::max(vm->fileCapacity, capacity);
        } else {
            const int16_t err = SaveWindow(vm);
            if (err) {
                vm->state |= kGrowthFailed;
                return err;
            }
            const int32_t w = WindowElems(vm);
            vm->winFirst = vm->count + 1;
            vm->winLast = vm->count + w;
            vm->capacity = w < n ? needed : vm->count + w;
            vm->state |= kChanged;
        }
        if (vm->fileId) {
            int16_t err = OpenSwap(vm, kPurposeGrow);
            if (!err)
                err = FileError(vm, SetFileLength(vm));
            CloseIfIdle(vm);
            if (err)
                return err;
        }
    }
    vm->count = needed;
    if (!HasPart(vm))
        vm->partFirst = *first;
    vm->partLast = vm->count;
    return 0;
}

int16_t VMReal(VMDESC* vm, int32_t newCount, int32_t newCapacity)
{
    if (newCapacity < newCount)
        newCapacity = newCount + vm->pageCount;
    newCapacity = std::max<int32_t>(newCapacity, vm->pageCount);
    if (MemoryOnly(vm)) {
        if (newCount >= 0)
            vm->count = std::min(newCount, newCapacity);
        MemSwitch(0);
        if (ResizeWindow(vm, newCapacity))
            vm->capacity = vm->winLast = newCapacity;
        MemSwitch(1);
        vm->count = std::min(vm->count, vm->capacity);
        return 0;
    }
    if (!EnsureWindow(vm) || (vm->fileId && WriteBack(vm)))
        return kErrReported;
    MemSwitch(0);
    if (!vm->fileId) {
        // Without a file the window starts at element 1 and holds them all.
        if (ResizeWindow(vm, newCapacity)) {
            vm->winFirst = 1;
            vm->capacity = vm->winLast = vm->fileCapacity = newCapacity;
        }
    }
    MemSwitch(1);
    if (vm->fileId && newCapacity > vm->capacity) {
        vm->capacity = vm->fileCapacity = newCapacity;
        int16_t err = OpenSwap(vm, kPurposeGrow);
        if (!err)
            err = FileError(vm, SetFileLength(vm));
        CloseIfIdle(vm);
        if (err)
            return err;
    } else if (!vm->fileId && newCapacity > vm->capacity) {
        // The window could not grow: the elements go to a file first.
        if (const int16_t err = SaveWindow(vm))
            return err;
        vm->capacity = vm->fileCapacity = newCapacity;
        int16_t err = OpenSwap(vm, kPurposeGrow);
        if (!err)
            err = FileError(vm, SetFileLength(vm));
        CloseIfIdle(vm);
        if (err)
            return err;
    }
    if (vm->winLast > vm->capacity)
        vm->winLast = vm->capacity;
    if (newCount >= 0)
        vm->count = std::min(newCount, vm->capacity);
    return 0;
}

int16_t VMGrow(VMDESC* vm, int32_t n, bool setPart)
{
    if (n <= 0)
        return 0;
    if (MemoryOnly(vm)) {
        // Room that is there already is kept, not cut back to the request.
        if (int64_t(vm->count) + n <= vm->capacity)
            return 0;
        const int32_t capacity = GrownCapacity(vm, vm->count + n);
        if (!ResizeWindow(vm, capacity))
            return OUError(42);
        vm->capacity = vm->winLast = capacity;
        return 0;
    }
    if (setPart)
        vm->partFirst = vm->count + 1;
    vm->partLast = vm->count + n;
    const bool windowHoldsAll = vm->winFirst == 1 && vm->winLast >= vm->count;
    if (!vm->fileId && windowHoldsAll)
        return 0;
    const int32_t base = std::max(vm->fileCapacity, vm->capacity);
    const int32_t more = std::max<int32_t>(vm->count + n - base, vm->pageCount);
    int16_t err = OpenSwap(vm, kPurposeGrow);
    int32_t bytes = 0;
    if (!err)
        err = FileBytes(vm, more, &bytes);
    if (!err)
        err = FileError(vm, Files().allocate(vm->fileId, &bytes));
    if (!err && bytes > 0)
        vm->fileCapacity = base + more;
    CloseIfIdle(vm);
    return err;
}

int16_t VMRelease(VMDESC* vm)
{
    const int32_t wanted = vm->count + vm->pageCount;
    return vm->capacity > wanted ? VMReal(vm, -1, wanted) : int16_t(0);
}

int32_t VMDecrDesc(VMDESC* vm, bool)
{
    if (MemoryOnly(vm) || !vm->window || (vm->state & kResizing))
        return 0;
    MemDisposeHandle(&vm->tailHandle);
    const int32_t w = WindowElems(vm);
    if (w <= vm->pageCount || SaveWindow(vm))
        return 0;
    if (!ResizeWindow(vm, vm->pageCount))
        return 0;
    if (vm->winFirst >= 1)
        vm->winLast = std::min(vm->winFirst + vm->pageCount - 1, vm->capacity);
    return (w - vm->pageCount) * vm->elemSize;
}

int32_t VMFreeDescHdl(VMDESC* vm)
{
    // A memory-only block has no other copy of its elements.
    if (MemoryOnly(vm) || !vm->window || (vm->state & kResizing) || SaveWindow(vm))
        return 0;
    const int32_t bytes = MemHandleSize(vm->window) + (vm->tailHandle ? MemHandleSize(vm->tailHandle) : 0);
    MemDisposeHandle(&vm->tailHandle);
    MemDisposeHandle(&vm->window);
    vm->windowReleased = 1;
    vm->winFirst = -1;
    vm->winLast = -2;
    return bytes;
}

int16_t VMWriteAllH(VMDESC* vm)
{
    const int16_t err = WriteBack(vm);
    if (!EnsureWindow(vm))
        return kFileMemFull;
    return err;
}

int16_t VMFree(VMDESC* vm)
{
    MemDisposeHandle(&vm->tailHandle);
    MemDisposeHandle(&vm->window);
    if (!MemoryOnly(vm))
        DeleteSwap(vm);
    std::memset(vm, 0, sizeof *vm);
    vm->partFirst = vm->tailFirst = -1;
    vm->partLast = vm->tailLast = -2;
    return 0;
}

int16_t VMFreeFile(VMDESC* vm)
{
    MemDisposeHandle(&vm->tailHandle);
    if (MemoryOnly(vm))
        return 0;
    if (!EnsureWindow(vm))
        return kFileMemFull;
    // The window becomes the whole storage: it must hold every element.
    if (!(vm->winFirst == 1 && vm->winLast >= vm->count)) {
        if (WriteBack(vm))
            return kErrReported;
        const int32_t elems = std::max<int32_t>(vm->count, vm->pageCount);
        if (WindowElems(vm) < elems && !ResizeWindow(vm, elems))
            return kFileMemFull;
        vm->winFirst = 1;
        vm->winLast = WindowElems(vm);
        if (vm->count > 0 && TransferWindow(vm, false, 1, vm->count))
            return kErrReported;
    }
    DeleteSwap(vm);
    vm->capacity = vm->winLast = vm->fileCapacity = WindowElems(vm);
    vm->state &= uint16_t(~kChanged);
    return 0;
}

int16_t VMCopyToArr(void* destination, VMDESC* vm, int32_t first, int32_t n)
{
    return CopyElements(vm, first, static_cast<char*>(destination), n, false);
}

int16_t VMCopyToHdl(Handle destination, int32_t offset, VMDESC* vm, int32_t first, int32_t n)
{
    if (n > 0 && (!destination || int64_t(offset + n) * vm->elemSize > MemHandleSize(destination)))
        return kErrReported;
    if (n <= 0)
        return n < 0 ? int16_t(kErrReported) : int16_t(0);
    MemHandleOp(destination, 1);
    const int16_t err = CopyElements(vm, first, *destination + offset * vm->elemSize, n, false);
    MemHandleOp(destination, 3);
    return err;
}

int16_t VMCopyFromArr(VMDESC* vm, int32_t first, const void* source, int32_t n)
{
    return CopyElements(vm, first, const_cast<char*>(static_cast<const char*>(source)), n, true);
}

int16_t VMCopyFromHdl(VMDESC* vm, int32_t first, Handle source, int32_t offset, int32_t n)
{
    if (n > 0 && (!source || int64_t(offset + n) * vm->elemSize > MemHandleSize(source)))
        return kErrReported;
    if (n <= 0)
        return n < 0 ? int16_t(kErrReported) : int16_t(0);
    MemHandleOp(source, 1);
    const int16_t err = CopyElements(vm, first, *source + offset * vm->elemSize, n, true);
    MemHandleOp(source, 3);
    return err;
}

int16_t VMCopyAll(VMDESC* destination, int16_t folderId, VMDESC* source, int16_t fileNumber)
{
    if (destination == source)
        return kErrReported;
    const bool empty = source->count == 0 && source->capacity == 0 && !source->window && !source->fileId;
    if (!empty && !MemoryOnly(source) && source->fileId) {
        int64_t freeBytes = 0;
        const int64_t needed = int64_t(source->elemSize) * (source->capacity + 1) + 10240;
        if (Files().freeBytes(folderId, &freeBytes) == 0 && freeBytes < needed)
            return OUError(52);
    }
    VMDESC copy;
    const int16_t pageCount = destination->pageCount > 0 && destination->pageCount < source->pageCount
                                  ? destination->pageCount
                                  : source->pageCount;
    if (empty) {
        VMFree(destination);
        *destination = *source;
        destination->fileNumber = fileNumber;
        destination->folderId = folderId;
        return 0;
    }
    int16_t err = VMInit(&copy, pageCount, source->elemSize, fileNumber, folderId, MemoryOnly(source));
    int32_t first = 0;
    if (!err)
        err = VMNspac(&copy, source->count, &first);
    if (!err)
        err = CopyThrough(&copy, 1, source, 1, source->count);
    if (err) {
        VMFree(&copy);
        return err;
    }
    VMReadyVMDESC(&copy);
    const bool readOnly = destination->access == kVMReadOnly || destination->access == 0;
    copy.access = readOnly ? int16_t(kVMReadWrite) : destination->access;
    VMFree(destination);
    *destination = copy;
    return 0;
}

int16_t VMCopyToVMEnd(VMDESC* destination, VMDESC* source, int32_t first, int32_t n)
{
    if (destination == source || destination->elemSize != source->elemSize || n < 0 || first < 1 ||
        int64_t(first) + n - 1 > source->count)
        return kErrReported;
    if (n == 0)
        return 0;
    int32_t at = 0;
    const int16_t err = VMNspac(destination, n, &at);
    return err ? err : CopyThrough(destination, at, source, first, n);
}

int16_t VMReplaceVM(VMDESC* destination, VMDESC* source)
{
    if (destination == source)
        return kErrReported;
    const int16_t fileNumber = destination->fileNumber;
    char oldName[256] = {};
    if (destination->fileId)
        Files().getName(destination->fileId, oldName);
    if (!MemoryOnly(source)) {
        if (const int16_t err = WriteBack(source))
            return err;
        VMCloseFile(source, true);
    }
    VMFree(destination);
    *destination = *source;
    destination->fileNumber = fileNumber;
    if (destination->fileId && oldName[0])
        FileError(destination, Files().rename(destination->fileId, oldName));
    // The source no longer owns anything.
    std::memset(source, 0, sizeof *source);
    source->partFirst = source->tailFirst = -1;
    source->partLast = source->tailLast = -2;
    return 0;
}

int16_t VMCompress(VMDESC* vm, int32_t from, int32_t gap, int32_t n)
{
    if (gap < 0)
        return kErrReported;
    if (n < 1 || gap == 0)
        return 0;
    if (from - gap < 1 || int64_t(from) + n - 1 > vm->count)
        return kErrReported;
    if (MemoryOnly(vm)) {
        char* base = *vm->window;
        std::memmove(base + (from - gap - 1) * vm->elemSize, base + (from - 1) * vm->elemSize,
                     size_t(n) * size_t(vm->elemSize));
        return 0;
    }
    // Moving down in ascending chunks never overwrites what is still to move.
    return CopyThrough(vm, from - gap, vm, from, n);
}

int16_t VMSort(VMDESC* vm, VMCompareProc compare)
{
    if (vm->count < 2)
        return 0;
    const size_t size = size_t(vm->elemSize);
    if (MemoryOnly(vm)) {
        MemHandleOp(vm->window, 1);
        std::qsort(*vm->window, size_t(vm->count), size, compare);
        MemHandleOp(vm->window, 3);
        return 0;
    }
    Ptr pivot = MemNewPtr(vm->elemSize), x = MemNewPtr(vm->elemSize), y = MemNewPtr(vm->elemSize);
    if (!pivot || !x || !y) {
        MemDisposePtr(&pivot);
        MemDisposePtr(&x);
        MemDisposePtr(&y);
        return kFileMemFull;
    }
    const int32_t oldFirst = vm->partFirst, oldLast = vm->partLast;
    const int16_t oldAccess = vm->access;
    vm->access = kVMReadWrite;
    int16_t result = 0;
    struct Range {
        int32_t lo, hi;
    } stack[kSortStack];
    int depth = 0;
    stack[depth++] = {1, vm->count};
    while (depth > 0) {
        const Range r = stack[--depth];
        if (r.hi <= r.lo)
            continue;
        vm->partFirst = r.lo;
        vm->partLast = r.hi;
        if (VMGetHandle(vm) == 0 && vm->winFirst <= r.lo && vm->winLast >= r.hi) {
            MemHandleOp(vm->window, 1);
            std::qsort(*vm->window + (r.lo - vm->winFirst) * vm->elemSize, size_t(r.hi - r.lo + 1), size, compare);
            MemHandleOp(vm->window, 3);
            vm->state |= kChanged;
            continue;
        }
        std::memcpy(pivot, VMElemPtr(vm, r.lo), size);
        int32_t i = r.lo, j = r.hi + 1;
        for (;;) {
            do
                ++i;
            while (i <= r.hi && compare(VMElemPtr(vm, i), pivot) < 0);
            do
                --j;
            while (compare(VMElemPtr(vm, j), pivot) > 0);
            if (i >= j)
                break;
            Swap(vm, i, j, x, y);
        }
        Swap(vm, r.lo, j, x, y);
        const Range left = {r.lo, j - 1}, right = {j + 1, r.hi};
        const bool leftSmaller = left.hi - left.lo < right.hi - right.lo;
        for (const Range& next : {leftSmaller ? right : left, leftSmaller ? left : right}) {
            if (next.hi <= next.lo)
                continue;
            if (depth == kSortStack) {
                result = kErrReported;
                continue;
            }
            stack[depth++] = next;
        }
    }
    vm->partFirst = oldFirst;
    vm->partLast = oldLast;
    vm->access = oldAccess;
    CloseIfIdle(vm);
    MemDisposePtr(&pivot);
    MemDisposePtr(&x);
    MemDisposePtr(&y);
    return result;
}

int16_t VMAdoptArray(VMDESC* vm, DynArray* array)
{
    if (!array || !array->handle || array->elementSize < 1 || array->elementSize > INT16_MAX)
        return kErrReported;
    const int32_t size = array->elementSize;
    const int32_t held = MemHandleSize(array->handle) / size;
    if (held < 1 || array->count > held - 1)
        return kErrReported;
    MemDisposeHandle(&vm->tailHandle);
    MemDisposeHandle(&vm->window);
    Handle h = array->handle;
    // Element 0 holds nothing: the elements move down by one.
    std::memmove(*h, *h + size, size_t(held - 1) * size_t(size));
    MemSetHandleSize(h, (held - 1) * size);
    vm->window = h;
    vm->count = array->count;
    vm->capacity = std::max<int32_t>(held - 1, 1);
    if (held - 1 < 1)
        MemSetHandleSize(h, size);
    vm->pageCount = int16_t(std::clamp<int32_t>(array->step, 1, INT16_MAX));
    vm->elemSize = int16_t(size);
    vm->winFirst = 1;
    vm->winLast = vm->capacity;
    vm->partFirst = -1;
    vm->partLast = -2;
    vm->access = kVMReadWrite;
    vm->state |= kChanged;
    vm->windowReleased = 0;
    array->handle = nullptr;
    array->count = array->capacity = 0;
    if (MemoryOnly(vm) || !vm->fileId)
        return 0;
    int16_t err = OpenSwap(vm, kPurposeGrow);
    if (!err)
        err = FileError(vm, SetFileLength(vm));
    CloseIfIdle(vm);
    return err;
}

int16_t VMDuplicateRange(VMDESC* vm, int32_t first, int32_t n)
{
    if (n < 0 || first < 1 || int64_t(first) + n - 1 > vm->count)
        return kErrReported;
    if (n == 0)
        return 0;
    int32_t at = 0;
    const int16_t err = VMNspac(vm, n, &at);
    return err ? err : CopyThrough(vm, at, vm, first, n);
}
