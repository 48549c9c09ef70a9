// Attribute kinds and their records. Records are stored in project files,
// resources and on the clipboard byte for byte as they lie in memory, so
// every layout here is a file format: fixed-width fields only, sizes and
// key offsets checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

// Kind numbers 1..10; entry 0 of a table is not used.
enum AttrKind : int16_t {
    kAttrLayer = 1,
    kAttrLineType = 2,
    kAttrFill = 3,
    kAttrPen = 4,
    kAttrCompWall = 5,
    kAttrMaterial = 6,
    kAttrCity = 7,
    kAttrLayerComb = 8,
    kAttrDimStandard = 9,
    kAttrZoneCat = 10,
};
inline constexpr int16_t kAttrKindCount = 10;
inline constexpr int16_t kAttrMaxIndex = 32766;
inline constexpr int32_t kAttrMaxRecords = 32767;  // a block holding this many is refused

// Result codes of the attribute operations (0 is success).
enum AttrError : int16_t {
    kAttrBadKind = 1901,
    kAttrBadName = 1902,
    kAttrBadSize = 1903,
    kAttrBadIndex = 1904,
    kAttrNoSuchName = 1905,
    kAttrNoTable = 1906,
    kAttrDeleted = 1907,
    kAttrSameIndex = 1909,
    kAttrHasTable = 1910,
    kAttrNameUsed = 1911,
    kAttrOwnResFile = 1912,
    kAttrMissing = 1913,
    kAttrBadListMode = 1914,
    kAttrStackRange = 1915,
    kAttrBadSet = 1916,
    kAttrNoSet = 1917,
    kAttrBadCode = 1918,
    kAttrBadLayer = 1919,
    kAttrOverrun = 1920,
};

constexpr uint32_t AttrFourCC(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 |
           uint32_t(uint8_t(c[2])) << 8 | uint32_t(uint8_t(c[3]));
}

// Flags bits the attribute code reads or sets.
inline constexpr int16_t kAttrFromScript = 0x40;    // made from script data by the 3D engine
inline constexpr int16_t kAttrSharedStyle = 0x80;   // special pop-up style when shared
inline constexpr int16_t kFillBuiltIn = 0x06;       // built-in empty and solid fills

struct AttrHead {
    int32_t size;
    char name[32];
    int16_t index;
    int16_t flags;
    int32_t stamp;
    uint16_t check;
    int16_t format;
};
static_assert(sizeof(AttrHead) == 48);
static_assert(offsetof(AttrHead, name) == 4 && offsetof(AttrHead, index) == 36);
static_assert(offsetof(AttrHead, flags) == 38 && offsetof(AttrHead, stamp) == 40);
static_assert(offsetof(AttrHead, check) == 44 && offsetof(AttrHead, format) == 46);

struct AttrRGB {
    uint16_t red, green, blue;
};
static_assert(sizeof(AttrRGB) == 6);

// LIN2: the fixed part; numberOfLItems line items follow at 192.
struct LineTypeRec {
    AttrHead head;
    double defineScale;
    double linePeriod;
    double lineHeight;
    int16_t lineType;
    int16_t lineFlags;
    uint32_t longOffs[24];
    int32_t further[4];
    int16_t further2;
    int16_t numberOfLItems;
};
static_assert(sizeof(LineTypeRec) == 192);
static_assert(offsetof(LineTypeRec, longOffs) == 76 && offsetof(LineTypeRec, further) == 172);

// FIL3: the fixed part; the variable part by fillType follows at 152.
struct FillRec {
    AttrHead head;
    uint8_t bitPattern[8];
    double hXSpac, hYSpac, hAngle;
    double x1, y1, x2, y2;
    int16_t fillType;  // 0 vector, 1 symbol, 2 solid, 3 empty
    int16_t further1;
    int32_t further2;
    int32_t hotNumb, linNumb, arcNumb, filNumb;
    int32_t further3[4];
};
static_assert(sizeof(FillRec) == 152);
static_assert(offsetof(FillRec, fillType) == 112 && offsetof(FillRec, hotNumb) == 120);
inline constexpr int16_t kFillVector = 0, kFillSymbol = 1, kFillSolid = 2, kFillEmpty = 3;

struct PenRec {
    AttrHead head;
    float width;
    AttrRGB rgb;
    uint16_t carousel;
    uint16_t stock;
    uint16_t penResID;
};
static_assert(sizeof(PenRec) == 64 && offsetof(PenRec, rgb) == 52 && offsetof(PenRec, penResID) == 62);

struct CompWallSkin {
    uint16_t fillID, fillPen, framePen, flagBits;
    float fillThick;
    uint16_t fillbkgPen;
    int16_t further;
};
static_assert(sizeof(CompWallSkin) == 16);

struct CompWallVar {
    int16_t variation;
    int16_t nSkins;
    int32_t further;
    CompWallSkin skins[8];
};
static_assert(sizeof(CompWallVar) == 136);

// CWA2: nVariation variations follow at 56.
struct CompWallRec {
    AttrHead head;
    float totalThick;
    int16_t nVariation;
    int16_t further;
};
static_assert(sizeof(CompWallRec) == 56);

struct MaterialRec {
    AttrHead head;
    int16_t mtype;
    AttrRGB surfaceRGB;
    int16_t ambientPc, diffusePc, specularPc, transpPc, shine, transpAtt;
    AttrRGB specularRGB;
    AttrRGB emissionRGB;
    int16_t emissionAtt;
    int16_t ifill;
    char texName[32];
    int16_t texStatus;
    int16_t fillCol;
    double xSize, ySize, rotAng;
    int32_t further[2];
};
static_assert(sizeof(MaterialRec) == 152);
static_assert(offsetof(MaterialRec, specularRGB) == 68 && offsetof(MaterialRec, texName) == 84);
static_assert(offsetof(MaterialRec, xSize) == 120 && offsetof(MaterialRec, further) == 144);

struct CityRec {
    AttrHead head;
    uint16_t latitude, longitude, zone;
    int16_t further;
};
static_assert(sizeof(CityRec) == 56);

struct LayerCombEntry {
    uint16_t lInd;
    uint16_t lFlags;
    int32_t further;
};
static_assert(sizeof(LayerCombEntry) == 8);

// LCO2: lNumb entries follow at 56; the size is 56 + 8 * lNumb.
struct LayerCombRec {
    AttrHead head;
    int16_t lNumb;
    int16_t further1;
    int32_t further2;
};
static_assert(sizeof(LayerCombRec) == 56);

struct DimStandardEntry {
    int16_t norm, roundInch, lenDecimals, further;
    uint8_t show0Whole, show0Inch, showSmall5, further2;
};
static_assert(sizeof(DimStandardEntry) == 12);

struct DimStandardRec {
    AttrHead head;
    DimStandardEntry entries[8];
    int16_t angleFormat, angleDecimals, angleAccuracy, further1;
    int32_t further2, further3;
};
static_assert(sizeof(DimStandardRec) == 160 && offsetof(DimStandardRec, angleFormat) == 144);

// RMC2: the parameter list runs from 104 to the end of the record.
struct ZoneCatRec {
    AttrHead head;
    char catCode[16];
    char stampName[32];
    AttrRGB rgb;
    int16_t further;
};
static_assert(sizeof(ZoneCatRec) == 104 && offsetof(ZoneCatRec, rgb) == 96);
