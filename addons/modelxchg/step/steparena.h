// Block arena for the many small records of a parse or a model: storage is
// cut from large blocks and never freed one by one.
#pragma once
#include <cstddef>
#include <cstdint>

class StepArena {
public:
    explicit StepArena(size_t size = 10000) : blockSize(size < 256 ? 256 : size) {}
    ~StepArena() { Destroy(); }
    StepArena(const StepArena&) = delete;
    StepArena& operator=(const StepArena&) = delete;

    void* Alloc(size_t n);  // null when storage cannot be had
    char* StrDup(const char* text);
    char* StrDupN(const char* text, size_t n);
    void Reset();    // empties the current block, frees all others
    void Destroy();  // frees every block

private:
    struct Block {
        Block* next;  // older block
        size_t free;  // offset of the free position from the block start
        size_t left;  // bytes left
    };
    // The header keeps the data 8-byte aligned.
    static constexpr size_t kHeader = (sizeof(Block) + 7) / 8 * 8;

    Block* NewBlock(size_t size);

    Block* current = nullptr;
    size_t blockSize;
};
