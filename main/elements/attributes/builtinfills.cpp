// The built-in empty and solid fills, made on demand under their
// localised names.
#include <cstring>

#include "attrops.h"
#include "elemhost.h"

namespace {

constexpr int16_t kFillNameList = 1000;

int16_t BuiltInFill(int16_t fillType, int16_t nameItem, const char* fallback)
{
    int16_t maxIndex = 0;
    GetAttrMaxInd(kAttrFill, &maxIndex);
    for (int16_t i = 1; i <= maxIndex; ++i) {
        const auto* fill = static_cast<const FillRec*>(GetAttrPtr(kAttrFill, i));
        if (fill && fill->head.size >= int32_t(sizeof(FillRec)) && fill->fillType == fillType)
            return i;
    }
    FillRec fill{};
    fill.head.size = int32_t(sizeof(FillRec));
    char name[256] = {};
    if (!CurrentElemHost().locString(kFillNameList, nameItem, name, int32_t(sizeof name)) || !name[0])
        std::strcpy(name, fallback);
    std::memcpy(fill.head.name, name, strnlen(name, 31));
    fill.head.flags = kFillBuiltIn;
    fill.fillType = fillType;
    if (fillType == kFillSolid)
        std::memset(fill.bitPattern, 0xFF, sizeof fill.bitPattern);
    if (CreateAttribUnique(kAttrFill, &fill.head, fill.head.size) != 0)
        return 1;
    return fill.head.index;
}

}  // namespace

int16_t GetEmptyFillInd() { return BuiltInFill(kFillEmpty, 2, "Empty Fill"); }

int16_t GetSolidFillInd() { return BuiltInFill(kFillSolid, 1, "Solid Fill"); }
