// What both STEP fuzz targets set up around one input: the input as the
// only readable file "fuzz.ifc" and a private report that swallows the
// messages; everything is put back when the input is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stephost.h"
#include "stepreport.h"

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
    {
        static const StepHost host = {Open, Close, Read, nullptr, Size, nullptr, nullptr, nullptr};
        SetStepHost(&host);
        previous_ = StepReport::SetSink(&report_);
        callback_ = StepReport::SetCallback(nullptr);
        Memory() = {data, size, 0};
    }
    ~FuzzInput()
    {
        StepReport::SetCallback(callback_);
        StepReport::SetSink(previous_);
    }
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

private:
    struct File {
        const uint8_t* data;
        size_t size;
        size_t at;
    };
    static File& Memory()
    {
        static File file;
        return file;
    }
    static void* Open(const char*, bool writing) { return writing ? nullptr : &Memory(); }
    static bool Close(void*) { return true; }
    static int32_t Read(void* f, void* buffer, int32_t n)
    {
        File* m = static_cast<File*>(f);
        const size_t left = m->size - m->at;
        const size_t take = left < size_t(n) ? left : size_t(n);
        std::memcpy(buffer, m->data + m->at, take);
        m->at += take;
        return int32_t(take);
    }
    static int64_t Size(void* f) { return int64_t(static_cast<File*>(f)->size); }

    StepReport report_;
    StepReport* previous_ = nullptr;
    StepReport::Callback callback_ = nullptr;
};
