// The C++ library before the Windows headers; min and max are macros there.
#include <algorithm>
#include <iterator>

#include "palettes.h"

#include <cstring>

#include "client.h"
#include "engine3d/rendering.h"
#include "include/windowmgr.h"
#include "resultcodes.h"

namespace {

PaletteHandle slots[kPaletteSlotCount];
int16_t defaultUsage = kDefaultPaletteUsage;
int16_t strongUsage = kDefaultPaletteUsage;
int16_t baseIndex = 0;
int16_t reservedCount = 0;

constexpr int16_t kScreenDeviceAttribute = 13;
constexpr int16_t kColorDeviceAttribute = 0;

const VAInterface* Arrays()
{
    return static_cast<const VAInterface*>(vnclient::interfaces[vnclient::kVA02]);
}

// A list colour keeps only the high byte of each component.
uint16_t Reduced(uint16_t component)
{
    return uint16_t((component >> 8) * 257);
}

RGBColor ReducedColor(const RGBColor& c)
{
    return {Reduced(c.red), Reduced(c.green), Reduced(c.blue)};
}

int32_t Entries(PaletteHandle palette)
{
    return palette && *palette ? (*palette)->pmEntries : 0;
}

constexpr SInt16 kAllUpdates = -8192;

PaletteHandle ModelPalette()
{
    ModelPaletteRecord* record = GetModelPaletteRecord();
    return record ? record->palette : nullptr;
}

void Attach(WindowPtr window, PaletteHandle palette)
{
    if (window && palette)
        NSetPalette(window, palette, kAllUpdates);
}

}  // namespace

PaletteHandle* PaletteSlot(PaletteSlotId slot)
{
    return &slots[slot];
}

int16_t DefaultPaletteUsage() { return defaultUsage; }
int16_t StrongPaletteUsage() { return strongUsage; }
int16_t PaletteBaseIndex() { return baseIndex; }
int16_t PaletteReservedCount() { return reservedCount; }

void InitPalettes(bool* eightBitScreen)
{
    std::fill(std::begin(slots), std::end(slots), nullptr);
    bool found = false;
    for (GDHandle device = GetDeviceList(); device && !found; device = GetNextDevice(device)) {
        PixMapHandle pixels = *device ? (*device)->gdPMap : nullptr;
        found = TestDeviceAttribute(device, kScreenDeviceAttribute) &&
                TestDeviceAttribute(device, kColorDeviceAttribute) && pixels && *pixels &&
                (*pixels)->pixelSize == 8;
    }
    defaultUsage = kDefaultPaletteUsage;
    strongUsage = found ? kStrongPaletteUsage : kDefaultPaletteUsage;
    if (eightBitScreen)
        *eightBitScreen = found;
}

void MakeScreenPalette()
{
    GDHandle device = GetMainDevice();
    PixMapHandle pixels = device && *device ? (*device)->gdPMap : nullptr;
    CTabHandle table = pixels && *pixels ? reinterpret_cast<CTabHandle>((*pixels)->pmTable) : nullptr;
    if (!table || !*table)
        return;
    DisposePaletteIfAny(slots[kScreenPaletteSlot]);
    slots[kScreenPaletteSlot] = NewPalette(SInt16((*table)->ctSize + 1), table, strongUsage, 0);
}

void DisposePaletteIfAny(PaletteHandle palette)
{
    if (palette)
        DisposePalette(palette);
}

int32_t ColorTableToList(CTabHandle table, DynArray* list, int32_t start)
{
    int32_t n = 0;
    if (table && *table && list && Arrays())
        n = (std::min<int32_t>)(kMaxListColors - start, (*table)->ctSize + 1);
    if (n > 0) {
        int32_t first = Arrays()->VAAppendN(list, n);  // index of the first new colour
        if (first <= 0)
            n = 0;
        for (int32_t i = 0; i < n; ++i) {
            const RGBColor& c = (*table)->ctTable[i].rgb;
            PaletteColor colour = {c.red, c.green, c.blue, 0};
            std::memcpy(*list->handle + size_t(first + i) * sizeof colour, &colour, sizeof colour);
        }
    }
    if (table)
        DisposeCTable(table);
    return (std::max<int32_t>)(n, 0);
}

int32_t MakeColorTable(const DynArray* list, CTabHandle* table)
{
    *table = nullptr;
    int32_t n = list ? (std::min)(list->count, kMaxPaletteEntries) : 0;
    Handle h = MemNewHandle(int32_t(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * size_t(n)));
    if (!h) {
        n = (std::min)(n, kMaxListColors);
        h = MemNewHandle(int32_t(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * kMaxListColors));
        if (!h)
            return kErrReported;
    }
    CTabHandle t = reinterpret_cast<CTabHandle>(h);
    (*t)->ctSeed = GetCTSeed();
    (*t)->ctFlags = SInt16(0x8000);
    (*t)->ctSize = SInt16(n - 1);
    for (int32_t i = 0; i < n; ++i) {
        PaletteColor colour;
        std::memcpy(&colour, *list->handle + size_t(i + 1) * sizeof colour, sizeof colour);
        (*t)->ctTable[i].value = 0;
        (*t)->ctTable[i].rgb = {Reduced(colour.red), Reduced(colour.green), Reduced(colour.blue)};
    }
    *table = t;
    return n;
}

void SetPaletteFromList(const DynArray* list, PaletteHandle* slot, int16_t mode)
{
    int16_t usage = mode ? strongUsage : defaultUsage;
    CTabHandle table;
    int32_t n = MakeColorTable(list, &table);
    if (n < 0)
        return;
    if (n == 0) {
        if (mode == 1 && *slot) {
            DisposePalette(*slot);
            *slot = nullptr;
        }
    } else if (*slot) {
        if (mode == 1)
            MResizePalette(*slot, 0);
        int32_t old = Entries(*slot);
        n = (std::min)(n, kMaxPaletteEntries - old);
        PaletteHandle added = n > 0 ? NewPalette(SInt16(n), table, usage, 0) : nullptr;
        if (added && mode == -1) {
            // Every old entry follows the new colours: copying only as many
            // as there are new colours would drop the rest of the palette.
            CopyPalette(*slot, added, 0, SInt16(n), SInt16(old));
            std::swap(added, *slot);
        } else if (added) {
            CopyPalette(added, *slot, 0, SInt16(old), SInt16(n));
        }
        DisposePaletteIfAny(added);
    } else {
        *slot = NewPalette(SInt16(n), table, usage, 0);
    }
    DisposeCTable(table);
}

void ReserveBlackEntries(int16_t count, PaletteHandle* slot)
{
    int32_t old = Entries(*slot);
    int32_t n = (std::min<int32_t>)({count, kMaxListColors, kMaxPaletteEntries - old});
    if (n <= 0)
        return;
    if (*slot) {
        MResizePalette(*slot, SInt16(old + n));
        const RGBColor black = {0, 0, 0};
        for (int32_t i = old; i < Entries(*slot); ++i) {
            SetEntryColor(*slot, SInt16(i), &black);
            SetEntryUsage(*slot, SInt16(i), defaultUsage, 0);
        }
    } else {
        *slot = NewPalette(SInt16(n), nullptr, defaultUsage, 0);
    }
    SetPaletteBase(SInt16(old), SInt16(n));
}

void SetPaletteBase(int16_t base, int16_t reserved)
{
    baseIndex = base;
    reservedCount = reserved;
}

void SetPaletteEntry(int16_t index, const RGBColor* color)
{
    if (!color)
        return;
    RGBColor c = ReducedColor(*color);
    for (PaletteHandle palette : {slots[kAppPaletteSlot], slots[kSecondPaletteSlot], ModelPalette(),
                                  slots[kThirdPaletteSlot]})
        if (palette)
            SetEntryColor(palette, SInt16(index + baseIndex), &c);
}

PaletteHandle GetNewPaletteWithUsage(int16_t id)
{
    PaletteHandle palette = GetNewPalette(id);
    for (int32_t i = 0; i < Entries(palette); ++i)
        SetEntryUsage(palette, SInt16(i), defaultUsage, 0);
    return palette;
}

CTabHandle GetDefaultColorTable()
{
    return GetWindowsDefaultCTable();
}

void AttachScreenPalette(WindowPtr window) { Attach(window, slots[kScreenPaletteSlot]); }
void AttachAppPalette(WindowPtr window) { Attach(window, slots[kAppPaletteSlot]); }
void AttachSecondPalette(WindowPtr window) { Attach(window, slots[kSecondPaletteSlot]); }
void AttachThirdPalette(WindowPtr window) { Attach(window, slots[kThirdPaletteSlot]); }
void SetWindowPalette(WindowPtr window) { Attach(window, ModelPalette()); }

int16_t ActivateWindowPalette(WindowPtr window, bool followFront)
{
    PaletteHandle palette = window ? GetPalette(window) : nullptr;
    if (!palette)
        return 0;
    if (followFront) {
        WindowPtr front = FrontWindow();
        if (front && front != window) {
            NSetPalette(front, palette, kAllUpdates);
            window = front;
        }
    }
    ActivatePalette(window);
    return 1;
}

void CopyModelPaletteToThird()
{
    PaletteHandle model = ModelPalette();
    const int32_t n = Entries(model);
    if (n <= 0)
        return;
    PaletteHandle& third = slots[kThirdPaletteSlot];
    if (!third)
        third = NewPalette(SInt16(n), nullptr, defaultUsage, 0);
    else
        MResizePalette(third, SInt16(n));
    if (third && Entries(third) == n)
        CopyPalette(model, third, 0, 0, SInt16(n));
}

PaletteHandle GetNewPaletteWithEngineColors(int16_t id)
{
    PaletteHandle palette = GetNewPaletteWithUsage(id);
    if (palette)
        AddEngineColorsToPalette(&palette);
    return palette;
}
