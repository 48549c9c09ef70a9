// The toolbox's calls into the add-on shell and the host (file services,
// progress window, report window, localised strings). Every entry answers
// failure until the shell installs its own at start-up.
#pragma once
#include <cstdint>

struct StepHost {
    // Files: a handle (null on failure); reads answer the count (0 at end
    // or on failure); writes answer false on failure; size -1 on failure.
    void* (*fileOpen)(const char* path, bool forWriting);
    bool (*fileClose)(void* file);
    int32_t (*fileRead)(void* file, void* buffer, int32_t count);
    bool (*fileWrite)(void* file, const void* bytes, int32_t count);
    int64_t (*fileSize)(void* file);
    // The host's report window and whether the add-on runs inside the host.
    void (*writeReport)(const char* text, bool alert, bool flag);
    bool (*hasEnvironment)();
    // String index (1-based) of the add-on's message list 133; null if none.
    const char* (*locString)(int32_t index);
};

const StepHost& CurrentStepHost();
// Installs a table (null restores the failing defaults); null entries of
// the given table keep their failing default.
void SetStepHost(const StepHost* host);
