// The attribute table stack (copies of kinds' tables that a dialog, a file
// read or a merge restores or drops), the attribute sets, and the default
// layer table that windows of the defaults put in place of the project's.
#pragma once

#include <cstdint>

#include "attrtables.h"

int16_t PushAttrTables(int16_t kind);
int16_t PopAttrTables();
int16_t DropAttrTables();
int16_t PushAllAttrTables();
int16_t PopAllAttrTables();
int16_t DropAllAttrTables();
int16_t GetAttrStackDepth();
int16_t GetStackedAttrib(int16_t kind, int16_t index, Ptr* block);
int16_t GetStackedAttribAt(int16_t entry, int16_t kind, int16_t index, Ptr* block);
int16_t GetStackedAttrName(int16_t entry, int16_t kind, int16_t index, char name[32]);
int16_t SwapStackedAttrTable(int16_t entry, int16_t kind);

int16_t NewAttrSet(int16_t* set);
int16_t SelectAttrSet(int16_t set);
int16_t DisposeAttrSet(int16_t set);
int16_t CopyAttrTable(int16_t fromSet, int16_t toSet, int16_t kind);
int16_t GetAttrSetSlots();
int16_t GetAttrSetsInUse();
int16_t GetCurrentAttrSet();

// The default layer table from a layer block read from the national
// resource library (the block is taken over). A failure leaves no default
// table; the project's layer table is unchanged either way.
void InstallDefaultLayers(int32_t size, Handle block);
int16_t UseDefaultLayers(bool* switched);
void UseProjectLayers(bool* switched);
bool DefaultLayersInForce();
