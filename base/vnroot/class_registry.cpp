// The class registry over a memory-manager handle of class record
// addresses, grown 100 entries at a time.

#include "class_registry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "memory_interface.h"

namespace classreg {

namespace {

const void* memory = nullptr;
Handle list = nullptr;
int32_t count = 0;

int32_t Capacity()
{
    if (!list)
        return 0;
    int32_t size = bm::SlotProc<bm::GetHandleSizeProc>(memory, bm::GetHandleSize)(list);
    return size > 0 ? int32_t(size / int32_t(sizeof(ClassRecord*))) : 0;
}

ClassRecord** Entries() { return list ? reinterpret_cast<ClassRecord**>(*list) : nullptr; }

bool Grow()
{
    const int32_t size = (Capacity() + kGrowth) * int32_t(sizeof(ClassRecord*));
    if (!list) {
        list = bm::SlotProc<bm::AllocateHandleProc>(memory, bm::AllocateHandle)(size, bm::kFlagClear, nullptr);
        return list != nullptr;
    }
    Handle grown = bm::SlotProc<bm::ReallocHandleProc>(memory, bm::ReallocHandle)(list, size, 0, nullptr);
    if (!grown || bm::SlotProc<bm::GetHandleSizeProc>(memory, bm::GetHandleSize)(grown) < size)
        return false;
    list = grown;
    return true;
}

void Write(OutputSink* out, const std::string& text)
{
    if (!out || !out->operations || !out->operations[0])
        return;
    int32_t written = 0;
    out->operations[0](out, text.data(), int32_t(text.size()), &written);
}

uint32_t VN_STDCALL Register(ClassRecord* record)
{
    if (!record || !memory)
        return 0;
    if (count >= Capacity() && !Grow())
        return 0;
    Entries()[count++] = record;
    return record->id;
}

uint32_t VN_STDCALL Check()
{
    ClassRecord** entries = Entries();
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j) {
            if (std::strcmp(entries[i]->name, entries[j]->name) == 0)
                return kSameName;
            if (entries[i]->id == entries[j]->id)
                return kSameId;
        }
    return 0;
}

ClassRecord* VN_STDCALL FindById(uint32_t id)
{
    for (int32_t i = 0; i < count; ++i)
        if (Entries()[i]->id == id)
            return Entries()[i];
    return nullptr;
}

ClassRecord* VN_STDCALL FindByName(const char* name)
{
    for (int32_t i = 0; name && i < count; ++i)
        if (std::strcmp(Entries()[i]->name, name) == 0)
            return Entries()[i];
    return nullptr;
}

int32_t VN_STDCALL WriteStream(ClassStream* stream)
{
    const ClassStreamOperations* ops = stream->operations;
    int32_t error = ops->begin(stream, 1);
    if (!error)
        error = ops->writeInt16(stream, kStreamVersion);
    if (!error)
        error = ops->writeInt32(stream, count);
    for (int32_t i = 0; !error && i < count; ++i) {
        error = ops->writeInt32(stream, int32_t(Entries()[i]->id));
        if (!error)
            error = ops->writeInt16(stream, Entries()[i]->version);
    }
    return error;
}

int32_t VN_STDCALL ReadStream(ClassStream* stream)
{
    const ClassStreamOperations* ops = stream->operations;
    int16_t version = 0;
    int32_t n = 0;
    if (int32_t error = ops->readInt16(stream, &version))
        return error;
    if (version != kStreamVersion)
        return int32_t(kUnsupportedStream);
    if (int32_t error = ops->readInt32(stream, &n))
        return error;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        int16_t classVersion = 0;
        if (int32_t error = ops->readInt32(stream, &id))
            return error;
        if (int32_t error = ops->readInt16(stream, &classVersion))
            return error;
        if (ClassRecord* record = FindById(uint32_t(id)))
            record->streamVersion = classVersion;
    }
    return 0;
}

void VN_STDCALL ResetStreamVersions()
{
    for (int32_t i = 0; i < count; ++i)
        Entries()[i]->streamVersion = Entries()[i]->version;
}

int32_t VN_STDCALL CallType(const ClassRecord* record, int32_t value)
{
    return record && record->type ? record->type(value) : 0;
}

int32_t VN_STDCALL TypeById(uint32_t id, int32_t value) { return CallType(FindById(id), value); }

int32_t VN_STDCALL TypeByName(const char* name, int32_t value) { return CallType(FindByName(name), value); }

bool VN_STDCALL HasTest(const ClassRecord* record) { return record->test && record->test->run; }

bool VN_STDCALL RunTest(const ClassRecord* record, int32_t value, char* text, int32_t size)
{
    auto fail = [&](const char* why) {
        if (text && size > 0)
            std::snprintf(text, size_t(size), "%s", why);
        return false;
    };
    if (text && size > 0)
        text[0] = '\0';
    if (!HasTest(record))
        return true;
    try {
        return record->test->run(record->test, value);
    } catch (const char* why) {
        return fail(why);
    } catch (const std::string& why) {
        return fail(why.c_str());
    } catch (...) {
        return fail("Unhandled exception in test function.");
    }
}

int32_t VN_STDCALL RunTests(OutputSink* out, int32_t value)
{
    Write(out, " Performing class and module tests\n");
    Write(out, "-----------------------------------\n");
    int32_t tests = 0, errors = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord* record = Entries()[i];
        if (!HasTest(record))
            continue;
        ++tests;
        char why[256];
        bool passed = RunTest(record, value, why, sizeof why);
        errors += passed ? 0 : 1;
        Write(out, std::string("    ") + record->name + ": " +
                       (passed ? "OK" : why[0] ? why : "Error") + "\n");
    }
    Write(out, "*** Tests: " + std::to_string(tests) + ", Errors: " + std::to_string(errors) + " ***\n");
    return errors;
}

void VN_STDCALL WriteList(OutputSink* out)
{
    const std::string rule(72, '-');
    Write(out, rule + "\n");
    Write(out, "   No.  |                Name                |     Type     |  Version  \n");
    Write(out, rule + "\n");
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord* record = Entries()[i];
        char line[160];
        // The type function's address takes more than 8 digits in 64-bit code.
        std::snprintf(line, sizeof line, " %5u  |  %-32.32s  |  0x%08llX  |  %5hu \n", unsigned(i + 1),
                      record->name, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record->type)),
                      static_cast<unsigned short>(record->version));
        Write(out, line);
    }
}

uint32_t VN_STDCALL Init(ClassRecord* record, const char* name, int16_t version, ClassTypeProc type,
                         const ClassTest* test)
{
    if (!record || !name)
        return 0;
    *record = {1, name, ClassId(name), version, version, type, test};
    return Register(record);
}

const char* VN_STDCALL Name(const ClassRecord* record) { return record->name; }
uint32_t VN_STDCALL Id(const ClassRecord* record) { return record->id; }
int16_t VN_STDCALL Version(const ClassRecord* record) { return record->version; }
int16_t VN_STDCALL StreamVersion(const ClassRecord* record) { return record->streamVersion; }
void VN_STDCALL SetStreamVersion(ClassRecord* record, int16_t version) { record->streamVersion = version; }
void VN_STDCALL ResetStreamVersion(ClassRecord* record) { record->streamVersion = record->version; }
bool VN_STDCALL HasType(const ClassRecord* record) { return record->type != nullptr; }

}  // namespace

uint32_t ClassId(const char* name)
{
    uint32_t id = 0;
    for (const char* c = name; c && *c; ++c)
        id = id * 65599u + uint32_t(int32_t(static_cast<signed char>(*c)));
    return id;
}

bool RegistryStart(const void* bm02Table)
{
    memory = bm02Table;
    list = nullptr;
    count = 0;
    return memory && Grow();
}

void RegistryEnd()
{
    if (list)
        bm::SlotProc<bm::KillHandleProc>(memory, bm::KillHandle)(&list);
    list = nullptr;
    count = 0;
}

int32_t RegistryCapacity() { return Capacity(); }
int32_t RegistryCount() { return count; }

}  // namespace classreg

const ClassManager kClassManager = {
    classreg::Register,    classreg::Check,      classreg::FindById,   classreg::FindByName,
    classreg::WriteStream, classreg::ReadStream, classreg::ResetStreamVersions,
    classreg::TypeById,    classreg::TypeByName, classreg::RunTests,   classreg::WriteList,
};

const ClassInfoManager kClassInfoManager = {
    classreg::Init,          classreg::Name,       classreg::Id,      classreg::Version,
    classreg::StreamVersion, classreg::SetStreamVersion, classreg::ResetStreamVersion,
    classreg::HasType,       classreg::CallType,   classreg::HasTest, classreg::RunTest,
};
