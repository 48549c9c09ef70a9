#include "stepfile.h"

#include <cstdlib>
#include <cstring>

#include "stephost.h"
#include "stepreport.h"
#include "stepstring.h"

StepFile::~StepFile()
{
    CloseAndReset();
    Close();
    std::free(path);
}

bool StepFile::Open(const char* p, bool writing)
{
    Close();
    SetPath(p);
    forWriting = writing;
    writeError = false;
    file = CurrentStepHost().fileOpen(Path(), writing);
    return file != nullptr;
}

bool StepFile::Close()
{
    if (!file)
        return true;
    void* f = file;
    file = nullptr;
    return CurrentStepHost().fileClose(f);
}

int32_t StepFile::Read(void* buffer, int32_t n)
{
    if (!file || n <= 0)
        return 0;
    const int32_t got = CurrentStepHost().fileRead(file, buffer, n);
    return got < 0 ? 0 : (got > n ? n : got);
}

void StepFile::WriteBytes(const char* bytes, int32_t n)
{
    if (!file || n <= 0)
        return;
    if (!CurrentStepHost().fileWrite(file, bytes, n))
        writeError = true;
}

// Files are written with carriage return and line feed as line ends.
void StepFile::WriteText(const char* text)
{
    if (!file || !text)
        return;
    const char* run = text;
    for (const char* p = text; *p; ++p)
        if (*p == '\n') {
            WriteBytes(run, int32_t(p - run));
            WriteBytes("\r\n", 2);
            run = p + 1;
        }
    WriteBytes(run, int32_t(std::strlen(run)));
}

void StepFile::WriteChar(char c)
{
    const char text[2] = {c, 0};
    if (c == 0)
        WriteBytes(text, 1);
    else
        WriteText(text);
}

bool StepFile::HasError() { return !file || writeError; }

int64_t StepFile::Size()
{
    if (!file)
        return 0;
    const int64_t size = CurrentStepHost().fileSize(file);
    return size < 0 ? 0 : size;
}

void StepFile::Progress(int64_t, int64_t, int32_t) {}

bool StepFile::AbortRequested() { return false; }

void StepFile::CloseAndReset()
{
    if (!inUse)
        return;
    Close();
    std::free(path);
    path = nullptr;
    aborted = false;
    writeError = false;
    level = kLevelUnknown;
    inUse = false;
}

void StepFile::Prepare()
{
    CloseAndReset();
    inUse = true;
}

void StepFile::SetPath(const char* p)
{
    char* copy = p ? StrDup(p) : nullptr;
    std::free(path);
    path = copy;
}

void StepFile::ReportAbort() const
{
    if (aborted)
        StepReport::Send(20045, "Process was aborted!");
}

bool StepFile::IsAborted()
{
    if (!aborted && AbortRequested())
        aborted = true;
    return aborted;
}
