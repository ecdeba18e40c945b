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

// Lists beyond the largest class (4096 times) go to the general allocator, which
// joins freed neighbours into room for longer lists.
constexpr unsigned kSmallestClass = 4;  // 16 bytes
constexpr unsigned kLargestClass = 15;  // 32 KB
constexpr std::size_t kSlabBytes = std::size_t{64} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct FreeBlock {
    FreeBlock* next;
};

// Zero-initialised at load time, so lists in objects of any lifetime can use it.
struct Pool {
    FreeBlock* free[kLargestClass + 1];
    char* next;
    char* end;
};
Pool pool;

unsigned ClassOf(std::size_t bytes) {
    const unsigned c = static_cast<unsigned>(std::bit_width(bytes - 1));
    return c < kSmallestClass ? kSmallestClass : c;
}

void Push(void* block, unsigned c) {
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

// The rest of a slab that cannot serve a request is kept as free blocks.
void KeepRest() {
    for (unsigned c = kLargestClass; c >= kSmallestClass; --c) {
        const std::size_t size = std::size_t{1} << c;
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
    if (bytes == 0) bytes = 1;
    const unsigned c = ClassOf(bytes);
    if (c > kLargestClass) return ::operator new(bytes);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    const std::size_t size = std::size_t{1} << c;
    if (static_cast<std::size_t>(pool.end - pool.next) < size) NewSlab();
    void* block = pool.next;
    pool.next += size;
    return block;
}

void Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes == 0) bytes = 1;
    const unsigned c = ClassOf(bytes);
    if (c > kLargestClass)
        ::operator delete(block);
    else
        Push(block, c);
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
