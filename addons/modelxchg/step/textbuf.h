// The add-on's growable, zero-terminated text: grows in steps so that many
// short appends do not allocate each time.
#pragma once
#include <cstdint>

class TextBuf {
public:
    TextBuf() = default;
    virtual ~TextBuf();
    TextBuf(const TextBuf&) = delete;
    TextBuf& operator=(const TextBuf&) = delete;

    bool SetGrowth(int32_t reserve, int32_t step);  // empties the text
    bool Reserve(int32_t n);                        // keeps the text
    bool ClearAndReserve(int32_t n);
    TextBuf& Append(const char* text);
    void Clear();
    void ReleaseStorage();
    const char* CStr() const { return storage ? storage : ""; }
    int32_t Length() const { return length; }
    int32_t Capacity() const { return capacity; }
    int32_t Step() const { return step; }

    static int32_t NormalStep(int32_t step);

private:
    char* storage = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t step = 256;
};
