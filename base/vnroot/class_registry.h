#pragma once

// The class registry: classes register a record with their name, id,
// version, type function and test; the registry finds them, checks that
// names and ids are unique, streams their versions, runs their tests and
// lists them.  The operation tables are exported as "classManager" and
// "classInfoManager".  Win32-free.

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

struct ClassTest;
typedef int32_t(VN_STDCALL* ClassTypeProc)(int32_t value);
typedef bool(VN_STDCALL* ClassTestProc)(const ClassTest* test, int32_t value);

// A class's test descriptor; classes may extend it after the function.
struct ClassTest {
    ClassTestProc run;
};

struct ClassRecord {
    int32_t format;  // 1
    const char* name;
    uint32_t id;     // computed from the name
    int16_t version;
    int16_t streamVersion;
    ClassTypeProc type;     // null: none
    const ClassTest* test;  // null: none
};
static_assert(offsetof(ClassRecord, name) == sizeof(void*));

// Where the registry writes its texts: an object whose first operation
// writes a block of bytes (the debug channel's sink "dbChannel" is one).
struct OutputSink;
typedef int32_t(VN_STDCALL* SinkWriteProc)(OutputSink* sink, const char* data, int32_t length, int32_t* count);
struct OutputSink {
    const SinkWriteProc* operations;  // the first of the sink's operations
};

// The caller's stream of operations 4 and 5: each operation answers 0 or
// an error.  Writing starts with begin(1), then the 16-bit version 100.
struct ClassStream;
struct ClassStreamOperations {
    int32_t(VN_STDCALL* begin)(ClassStream* stream, int32_t kind);
    int32_t(VN_STDCALL* writeInt32)(ClassStream* stream, int32_t value);
    int32_t(VN_STDCALL* writeInt16)(ClassStream* stream, int16_t value);
    int32_t(VN_STDCALL* readInt32)(ClassStream* stream, int32_t* value);
    int32_t(VN_STDCALL* readInt16)(ClassStream* stream, int16_t* value);
};
struct ClassStream {
    const ClassStreamOperations* operations;
};

namespace classreg {

constexpr uint32_t kUnsupportedStream = 0x81000000;
constexpr uint32_t kSameName = 0x81000300;
constexpr uint32_t kSameId = 0x81000301;
constexpr int16_t kStreamVersion = 100;
constexpr int32_t kGrowth = 100;

uint32_t ClassId(const char* name);

// Starts the registry over a memory manager's "BM02" table (its class
// list handle comes from there) and ends it, disposing of the list.
bool RegistryStart(const void* bm02Table);
void RegistryEnd();
int32_t RegistryCapacity();  // entries the list holds
int32_t RegistryCount();

}  // namespace classreg

struct ClassManager {
    uint32_t(VN_STDCALL* Register)(ClassRecord* record);
    uint32_t(VN_STDCALL* Check)();
    ClassRecord*(VN_STDCALL* FindById)(uint32_t id);
    ClassRecord*(VN_STDCALL* FindByName)(const char* name);
    int32_t(VN_STDCALL* Write)(ClassStream* stream);
    int32_t(VN_STDCALL* Read)(ClassStream* stream);
    void(VN_STDCALL* ResetStreamVersions)();
    int32_t(VN_STDCALL* TypeById)(uint32_t id, int32_t value);
    int32_t(VN_STDCALL* TypeByName)(const char* name, int32_t value);
    int32_t(VN_STDCALL* RunTests)(OutputSink* out, int32_t value);  // answers the number of errors
    void(VN_STDCALL* WriteList)(OutputSink* out);
};
static_assert(offsetof(ClassManager, WriteList) == 10 * sizeof(void*));

struct ClassInfoManager {
    uint32_t(VN_STDCALL* Init)(ClassRecord* record, const char* name, int16_t version, ClassTypeProc type,
                               const ClassTest* test);
    const char*(VN_STDCALL* Name)(const ClassRecord* record);
    uint32_t(VN_STDCALL* Id)(const ClassRecord* record);
    int16_t(VN_STDCALL* Version)(const ClassRecord* record);
    int16_t(VN_STDCALL* StreamVersion)(const ClassRecord* record);
    void(VN_STDCALL* SetStreamVersion)(ClassRecord* record, int16_t version);
    void(VN_STDCALL* ResetStreamVersion)(ClassRecord* record);
    bool(VN_STDCALL* HasType)(const ClassRecord* record);
    int32_t(VN_STDCALL* CallType)(const ClassRecord* record, int32_t value);
    bool(VN_STDCALL* HasTest)(const ClassRecord* record);
    // The error text goes to text (at most size - 1 characters), which is
    // cleared first; text may be null.
    bool(VN_STDCALL* RunTest)(const ClassRecord* record, int32_t value, char* text, int32_t size);
};
static_assert(offsetof(ClassInfoManager, RunTest) == 10 * sizeof(void*));

extern const ClassManager kClassManager;
extern const ClassInfoManager kClassInfoManager;
