// Operations on the current attribute table: look-ups, copies out,
// creation, modification and deletion of records, the built-in fills.
// Every result is 0 or an attribute error code (or a memory error).
// Records passed out are copies in new pointer blocks that the caller
// disposes (MemDisposePtr).
#pragma once

#include <cstdint>

#include "attrtables.h"

int16_t SearchAttrib(int16_t kind, const char* name, int16_t* index);
int16_t GetAttrName(int16_t kind, int16_t index, char name[32]);
int16_t CheckAttrInd(int16_t kind, int16_t index);
int16_t GetAttrCount(int16_t kind, int16_t* count);
int16_t GetAttrMaxInd(int16_t kind, int16_t* maxIndex);
// The record inside the data block, valid until the table next changes;
// null for a bad kind, a missing table, or an index that is not live.
const void* GetAttrPtr(int16_t kind, int32_t index);
void* GetAttrPtrChk(int16_t kind, int16_t index);
int16_t GetAttrib(int16_t kind, int16_t index, Ptr* block);
int16_t AskAttrib(int16_t kind, int16_t index, Ptr* block);

int16_t CheckNewAttrib(int16_t kind, AttrHead* record, int32_t size);
int16_t InsertAttrib(int16_t kind, int16_t index, AttrHead* record);
int16_t CreateAttrib(int16_t kind, AttrHead* record, int32_t size);
int16_t CreateAttribAt(int16_t kind, AttrHead* record, int32_t size, bool orAppend);
int16_t CreateAttribUnique(int16_t kind, AttrHead* record, int32_t size);
int16_t CreateOrReplaceAttrib(int16_t kind, AttrHead* record, int32_t size);
int16_t ModifyAttrib(int16_t kind, AttrHead* record, int32_t size);
int16_t DeleteAttrib(int16_t kind, int16_t index);

int16_t GetEmptyFillInd();
int16_t GetSolidFillInd();
