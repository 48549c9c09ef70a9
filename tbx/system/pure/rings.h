#pragma once

// The two small rings of the Event Manager: the event queue and the table
// that pairs key releases with their key presses.  Both keep their order
// and lose their oldest entry when full.

#include <array>
#include <cstddef>
#include <cstdint>

#include "include/tbx_types.h"

namespace tbxcore {

template <typename T, size_t N>
class Ring {
public:
    void Append(const T& v)
    {
        if (count_ == N) {
            first_ = (first_ + 1) % N;
            --count_;
        }
        items_[(first_ + count_) % N] = v;
        ++count_;
    }
    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    T& At(size_t i) { return items_[(first_ + i) % N]; }
    const T& At(size_t i) const { return items_[(first_ + i) % N]; }
    void RemoveAt(size_t i)
    {
        for (size_t k = i; k + 1 < count_; ++k)
            At(k) = At(k + 1);
        --count_;
    }
    void Clear() { first_ = count_ = 0; }

private:
    std::array<T, N> items_{};
    size_t first_ = 0;
    size_t count_ = 0;
};

struct QueuedEvent {
    EventRecord event;
    int32_t frameAction;
};
constexpr size_t kEventQueueLength = 20;
using EventRing = Ring<QueuedEvent, kEventQueueLength>;

struct KeyUpEntry {
    uint16_t scanCode;
    uint16_t message;
};
constexpr size_t kKeyUpTableLength = 20;

class KeyUpTable {
public:
    void Add(uint16_t scanCode, uint16_t message) { ring_.Append({scanCode, message}); }
    // The message of the oldest press of that key, removed from the table.
    bool Take(uint16_t scanCode, uint16_t& message)
    {
        for (size_t i = 0; i < ring_.Size(); ++i) {
            if (ring_.At(i).scanCode == scanCode) {
                message = ring_.At(i).message;
                ring_.RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    size_t Size() const { return ring_.Size(); }
    void Clear() { ring_.Clear(); }

private:
    Ring<KeyUpEntry, kKeyUpTableLength> ring_;
};

}  // namespace tbxcore
