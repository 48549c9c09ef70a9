// The storage of a model: its temporary folder, the virtual memory arrays
// of the first set, the projection and the second body set, memory release,
// and the model file that lets a model be put aside and taken up again.
#pragma once

#include <cstdint>

#include "model3d.h"

// Process-wide: arrays kept in memory (no folder, no files), and whether the
// model file is written and read.
void SetModelStoreModes(bool inMemory, bool modelFile);
void GetModelStoreModes(bool* inMemory, bool* modelFile);

int16_t CreateModelFolder(int16_t view);
int16_t DeleteModelFolder();
int16_t InitModelArrays(int32_t n);
int16_t InitProjectionArrays();
int16_t InitBody2Arrays();
int16_t InitWorkArrays(int32_t nBodies);
void ReadyModelArrays();
void CloseModelSwapFiles();
void ReleaseModelArrays();
// Gives back memory of arrays without a selected range until released
// reaches target (a negative target: everything possible).  released sums
// in 64 bits.
void ReleaseModelMemory(int64_t target, int64_t* released);
void CreateModelFile();
int16_t WriteModelFile();
int16_t ReadModelFile();

// Every array of the model that has storage of its own, in the order of
// the model file and the copies: first set, work and projection arrays,
// renderer arrays.  The second set's own arrays are listed by Body2Own.
struct ModelInlineArray {
    VMDESC Model3D::*member;
    int16_t elemSize;
    int16_t kind;
    int32_t room;
};
constexpr int kInlineArrays = 13;
extern const ModelInlineArray kInlineArrayTable[kInlineArrays];
// The seven arrays that a second set has of its own.
constexpr ModelArray kBody2Own[7] = {kArrBody, kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve};

// Closes a descriptor's swap file and gives back its memory without
// deleting the file (the model file still names it).
void DropDescriptorStorage(VMDESC* vm);
