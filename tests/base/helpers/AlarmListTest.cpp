#include "base/helpers/AlarmList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Many lists growing side by side, emptied, swapped, copied and dropped at
// random, as the bookings of the replay and the pruning do: every list must keep
// exactly its own times, whatever blocks the pool hands out and takes back.
TEST(AlarmList, ListsGrowingSideBySideKeepTheirOwnTimes) {
    std::mt19937_64 rng(7);
    auto uniform = [&](std::uint64_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<AlarmList> lists(500);
    std::vector<std::vector<long> > shadow(lists.size());
    for (int step = 0; step < 200000; ++step) {
        const std::size_t k = uniform(lists.size());
        switch (uniform(100)) {
            case 0:
                lists[k].clear();
                shadow[k].clear();
                break;
            case 1:
                lists[k].shrink_to_fit();
                break;
            case 2: {
                const std::size_t j = uniform(lists.size());
                lists[k].swap(lists[j]);
                shadow[k].swap(shadow[j]);
                break;
            }
            case 3: {
                const std::size_t j = uniform(lists.size());
                lists[k] = lists[j];
                shadow[k] = shadow[j];
                break;
            }
            case 4:
                AlarmList().swap(lists[k]);
                shadow[k].clear();
                break;
            default: {
                const long t = static_cast<long>(rng() >> 1);
                lists[k].push_back(t);
                shadow[k].push_back(t);
            }
        }
    }
    for (std::size_t k = 0; k < lists.size(); ++k)
        ASSERT_EQ(std::vector<long>(lists[k].begin(), lists[k].end()), shadow[k]) << "list " << k;
}

// Lists copied at their exact length, of every length the pool serves, filling
// more than one slab: each keeps its times, and aligned, also where the rest of a
// slab was cut into blocks.
TEST(AlarmList, ListsOfEveryLengthAcrossSlabsKeepTheirTimesAligned) {
    std::vector<AlarmList> lists;
    std::size_t bytes = 0;
    for (long n = 1; bytes < (std::size_t{80} << 20); n = n % 4096 + 1) {
        AlarmList grown;
        for (long t = 0; t < n; ++t) grown.push_back(n * 7 + t);
        lists.push_back(grown);  // a copy: exactly n times
        bytes += static_cast<std::size_t>(n) * sizeof(long);
    }
    for (const AlarmList& list : lists) {
        const long n = static_cast<long>(list.size());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(list.data()) % alignof(long), 0u) << n;
        ASSERT_EQ(list.front(), n * 7);
        ASSERT_EQ(list.back(), n * 8 - 1);
    }
}

// Lists beyond the pool's largest block, and a list moving across that size.
TEST(AlarmList, LongListsKeepTheirTimes) {
    AlarmList list;
    const long n = 300000;  // 2.4 MB
    for (long t = 0; t < n; ++t) list.push_back(3 * t);
    AlarmList copy = list;
    list.resize(10);
    list.shrink_to_fit();
    ASSERT_EQ(copy.size(), static_cast<std::size_t>(n));
    for (long t = 0; t < n; t += 997) ASSERT_EQ(copy[static_cast<std::uint32_t>(t)], 3 * t);
    EXPECT_EQ(list[9], 27);
}

}  // namespace
