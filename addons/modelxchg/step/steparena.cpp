#include "steparena.h"

#include <cstdlib>
#include <cstring>

StepArena::Block* StepArena::NewBlock(size_t size)
{
    Block* b = static_cast<Block*>(std::malloc(size));
    if (!b)
        return nullptr;
    b->next = nullptr;
    b->free = kHeader;
    b->left = size - kHeader;
    return b;
}

void* StepArena::Alloc(size_t n)
{
    if (n > SIZE_MAX / 2)
        return nullptr;
    const size_t m = (n + 7) & ~size_t(7);
    if (!current) {
        current = NewBlock(blockSize);
        if (!current)
            return nullptr;
    }
    if (m <= current->left) {
        void* p = reinterpret_cast<char*>(current) + current->free;
        current->free += m;
        current->left -= m;
        return p;
    }
    if (m > blockSize - kHeader) {
        // A record larger than a block gets its own block behind the
        // current one, which stays current.
        Block* big = NewBlock(m + kHeader);
        if (!big)
            return nullptr;
        big->left = 0;
        big->free = kHeader + m;
        big->next = current->next;
        current->next = big;
        return reinterpret_cast<char*>(big) + kHeader;
    }
    Block* b = NewBlock(blockSize);
    if (!b)
        return nullptr;
    b->next = current;
    current = b;
    void* p = reinterpret_cast<char*>(b) + b->free;
    b->free += m;
    b->left -= m;
    return p;
}

char* StepArena::StrDupN(const char* text, size_t n)
{
    char* copy = static_cast<char*>(Alloc(n + 1));
    if (!copy)
        return nullptr;
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

char* StepArena::StrDup(const char* text)
{
    if (!text)
        text = "";
    return StrDupN(text, std::strlen(text));
}

void StepArena::Reset()
{
    if (!current)
        return;
    Block* b = current->next;
    while (b) {
        Block* next = b->next;
        std::free(b);
        b = next;
    }
    current->next = nullptr;
    current->free = kHeader;
    current->left = blockSize - kHeader;
}

void StepArena::Destroy()
{
    Reset();
    std::free(current);
    current = nullptr;
}
