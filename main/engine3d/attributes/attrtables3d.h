// The attribute tables of the current 3D model: materials, fills with
// their pattern data, textures and lights, which polygons and bodies refer
// to by index.  Records are numbered from 1.  Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>

struct UMAT {
    char name[32];
    uint16_t type;
    uint16_t surfaceRGB[3];
    uint16_t ambient, diffuse, specular, transparency, shining, transparencyAttenuation;
    uint16_t specularRGB[3];
    uint16_t emissionRGB[3];
    uint16_t emissionAttenuation;
    int16_t sourceIndex;  // > 0 material attribute, < 0 minus a pen, 0 the model's own
    int16_t fillIndex;    // > 0 fill attribute, < 0 minus a model fill
    int16_t penIndex;
    int32_t textureIndex;
    float textureCos, textureSin;
    uint8_t reserved[16];
};
static_assert(sizeof(UMAT) == 100 && offsetof(UMAT, sourceIndex) == 66 && offsetof(UMAT, textureIndex) == 72);

struct UFIL {
    char name[32];
    uint16_t state;
    int16_t sourceIndex;
    int32_t dataIndex;
    int32_t dataLength;
};
static_assert(sizeof(UFIL) == 44 && offsetof(UFIL, dataIndex) == 36);

struct RTXT {
    uint16_t flags;
    uint16_t depth;
    float xSize, ySize;
    uint16_t reserved;
    int16_t volume;
    int32_t folder;
    unsigned char fileName[32];  // counted string
    int16_t width, height;
    uint32_t pixels;  // handle of the loaded pixels (32-bit handle), 0 none
};
static_assert(sizeof(RTXT) == 60 && offsetof(RTXT, fileName) == 20 && offsetof(RTXT, pixels) == 56);

struct LGHT {
    int16_t code;
    uint16_t colorRGB[3];
    float position[3];
    float direction[3];
    float radius;
    float cosAlpha, cosBeta;
    float param4;
    float param5, param6, param7;
    uint32_t owner;
};
static_assert(sizeof(LGHT) == 64 && offsetof(LGHT, radius) == 32 && offsetof(LGHT, owner) == 60);

int16_t InitAttrArrays3D();
void FreeAttrArrays3D();

int16_t GetUmatCount();
int16_t GetUfilCount();
int16_t GetRtxtCount();
int16_t GetLghtCount();
int32_t GetFillDataCount();

// No range check (null without a current model), except GetRtxtPtr, which
// gives the last record for an index outside 1 .. count.
void GetUmatPtr(UMAT** out, int32_t i);
void GetUfilPtr(UFIL** out, int32_t i);
void GetLghtPtr(LGHT** out, int32_t i);
void GetRtxtPtr(RTXT** out, int32_t i);
void GetFillDataPtr(char** out, int32_t i);

int32_t AddUmat(const UMAT* record);
int32_t AddLght(const LGHT* record);
int32_t AddRtxt(const RTXT* record);
int32_t AddUfil(int16_t sourceIndex, const char* name, int32_t dataIndex, int32_t dataLength);
int32_t AddFillData(int32_t n, const void* bytes);
int16_t SetLghtCount(int32_t n);
void TruncateLights(int32_t n);
// Summed in 64 bits and capped at INT32_MAX.
int32_t AttrArraysBytes3D();
