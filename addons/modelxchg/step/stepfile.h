// The stream base shared by the toolbox's reader and writer chain: the path
// and the open file, the implementation level, the in-use and aborted flags,
// and the stream operations (through the add-on's file services; the
// exchange object overrides them).
#pragma once
#include <cstdint>

class StepFile {
public:
    enum Level : int32_t { kLevel21 = 0, kLevel22 = 1, kLevelUnknown = 2 };

    StepFile() = default;
    virtual ~StepFile();
    StepFile(const StepFile&) = delete;
    StepFile& operator=(const StepFile&) = delete;

    virtual bool Open(const char* path, bool forWriting);
    virtual bool Close();
    virtual int32_t Read(void* buffer, int32_t n);
    virtual void WriteText(const char* text);
    virtual void WriteChar(char c);
    virtual bool HasError();
    virtual int64_t Size();
    virtual void Progress(int64_t position, int64_t total, int32_t phase);
    virtual bool AbortRequested();

    void CloseAndReset();
    void Prepare();
    void SetPath(const char* path);
    void ReportAbort() const;
    bool IsAborted();  // the abort test of every reading loop

    const char* Path() const { return path ? path : ""; }
    Level ImplementationLevel() const { return level; }
    void SetImplementationLevel(Level l) { level = l; }
    bool InUse() const { return inUse; }

protected:
    void* file = nullptr;
    char* path = nullptr;
    bool aborted = false;
    bool writeError = false;
    bool forWriting = false;
    Level level = kLevelUnknown;
    bool inUse = false;

private:
    void WriteBytes(const char* bytes, int32_t n);
};
