// The table of numbered models, the current model, and the second body set.
#pragma once

#include <cstdint>

#include "model3d.h"

// Called with the 32-bit value at the start of the model's tail record and
// the model when a model's arrays are freed.
typedef void (*ModelFreedProc)(uint32_t tailValue, Model3D* model);
struct BodyBuildRec;
// Handed to the model queries when a body is stored.
typedef void (*BodyStoredProc)(int32_t body, BodyBuildRec* rec);

int16_t Init3DEngine(ModelFreedProc modelFreed, BodyStoredProc bodyStored, bool inMemory);
void Exit3DEngine();
// The in-memory switch: -1 none given, 0 in memory, 1 paged.
int16_t CreateModel(int16_t number, int16_t inMemory = -1);
Model3D* AllocModel(int16_t number, bool firstModel);
int16_t SelectModel(int16_t number, bool create, int16_t inMemory = -1);
void DeleteModel(int16_t number);
int16_t GetModelSlotCount();
int16_t GetCurModelNumber();
int16_t SwapModelTemp(int16_t number);
int16_t SwapModelTemp2(int16_t number);
void EmptyModel(bool part17, bool part13);
void FreeCurModel();
void FreeModelArrays();
void SetModelWindowValue(int32_t value);
int32_t GetModelWindowValue();
int32_t GetModelLastWindowValue();
int16_t GetModelWindowMin(int32_t* lowest, int32_t* current);
BodyStoredProc GetBodyStoredProc();
// Puts a model made by AllocModel into slot number and makes it current.
void SetModelInSlot(int16_t number, Model3D* model);

int16_t CreateBody2Set();
int16_t CopyTailToBody2(uint8_t* status);
void CommitBody2Set();
void CommitBody2Tail(bool free);
void CutBody2AtMark();
void FreeBody2Set(bool keepCutLists);
