// Lists of alarm times: the crossings of every feature and threshold in every
// block, and the bookings of the evaluated combinations, tens of thousands of
// lists that each grow to some hundred times during the replay. Their memory
// comes from a pool of power-of-two blocks carved out of large slabs, which the
// kernel may back with huge pages: with the general allocator, finding room for so
// many short and growing lists and touching their fresh pages one by one cost more
// than filling them.
//
// The pool keeps what it was given for the rest of the run (a freed block goes to
// the list of its size and serves the next request of that size) and, like the
// rest of the program, expects a single thread.
#pragma once

#include <cstddef>
#include <ostream>

#include "base/helpers/svector.h"

namespace alarmpool {
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;
}  // namespace alarmpool

template <class T>
struct PooledAllocator {
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(alarmpool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { alarmpool::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

using AlarmList = vec<long, PooledAllocator<long> >;

// A list of alarm times as the result files show it: joined by ";", or -1 when empty.
void WriteAlarmList(std::ostream& os, const AlarmList& list);
