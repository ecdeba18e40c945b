#include "base/helpers/AlarmList.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <new>

// Under AddressSanitizer every list takes its memory from the general allocator,
// so that the sanitizer watches each one on its own.
#if defined(__SANITIZE_ADDRESS__)

namespace alarmpool {
void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
void Release(void* block, std::size_t) noexcept { ::operator delete(block); }
}  // namespace alarmpool

#else

namespace {

// Block sizes rise in eight steps per doubling (by an eighth of the lower power
// of two, at least 8 bytes): a list copied at its exact length, as the crossing
// lists of every block are, then wastes a sixteenth of its size on average
// instead of a third with power-of-two blocks. Lists beyond the largest class
// (4096 times) go to the general allocator, which joins freed neighbours into
// room for longer lists.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kLargest = std::size_t{32} << 10;
constexpr unsigned kStepsPerDoubling = 8;
constexpr unsigned kClasses = 16 * kStepsPerDoubling;
constexpr std::size_t kSlabBytes = std::size_t{64} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct FreeBlock {
    FreeBlock* next;
};

// Zero-initialised at load time, so lists in objects of any lifetime can use it.
struct Pool {
    FreeBlock* free[kClasses];
    char* next;
    char* end;
};
Pool pool;

// The step of the sizes above 2^k.
std::size_t StepAbove(unsigned k) {
    const std::size_t step = (std::size_t{1} << k) / kStepsPerDoubling;
    return step < 8 ? 8 : step;
}

// The class of a request (bytes at most kLargest): the octave above 2^k that
// holds it and the step within it.
unsigned ClassOf(std::size_t bytes) {
    if (bytes <= kSmallest) return 0;
    const unsigned k = static_cast<unsigned>(std::bit_width(bytes - 1)) - 1;  // 2^k < bytes <= 2^(k+1)
    const std::size_t steps = (bytes - (std::size_t{1} << k) + StepAbove(k) - 1) / StepAbove(k);
    return k * kStepsPerDoubling + static_cast<unsigned>(steps) - 1;
}

std::size_t SizeOf(unsigned c) {
    if (c == 0) return kSmallest;
    const unsigned k = c / kStepsPerDoubling;
    return (std::size_t{1} << k) + (c % kStepsPerDoubling + 1) * StepAbove(k);
}

void Push(void* block, unsigned c) {
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

// The rest of a slab that cannot serve a request is kept as free blocks.
void KeepRest() {
    for (unsigned c = ClassOf(kLargest) + 1; c-- > 0;) {
        // Below 32 bytes the steps are wider than an eighth: numbers between
        // are no classes.
        if (ClassOf(SizeOf(c)) != c) continue;
        const std::size_t size = SizeOf(c);
        while (static_cast<std::size_t>(pool.end - pool.next) >= size) {
            Push(pool.next, c);
            pool.next += size;
        }
    }
}

void NewSlab() {
    // One huge page more, so that the slab can start on a huge-page boundary.
    void* mapped = mmap(nullptr, kSlabBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(mapped);
    char* start = static_cast<char*>(mapped) + ((kHugePage - at % kHugePage) % kHugePage);
    // Only advice: without huge pages the slab works the same.
    madvise(start, kSlabBytes, MADV_HUGEPAGE);
    KeepRest();
    pool.next = start;
    pool.end = start + kSlabBytes;
}

}  // namespace

namespace alarmpool {

void* Allocate(std::size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    const unsigned c = ClassOf(bytes);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    const std::size_t size = SizeOf(c);
    if (static_cast<std::size_t>(pool.end - pool.next) < size) NewSlab();
    void* block = pool.next;
    pool.next += size;
    return block;
}

void Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes > kLargest)
        ::operator delete(block);
    else
        Push(block, ClassOf(bytes));
}

}  // namespace alarmpool

#endif

void WriteAlarmList(std::ostream& os, const AlarmList& list) {
    if (list.empty()) {
        os << "-1";
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) os << ";";
        os << list[i];
    }
}
