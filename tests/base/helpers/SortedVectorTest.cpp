/*
 * Tests for sorted_vector. The first test inserts values out of order and checks that the contents
 * stay ascending, that indexing and a failed find work, and that erasing at a found position
 * removes just one of several equal values. The second test runs a random series through a
 * fixed-size window. At each step it checks that slide, in both of its template forms, gives the
 * same read value and leaves the same contents, bit for bit, as a separate insert, read and erase.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/helpers/SortedVector/sorted_vector.h"

namespace {

// Copies the elements in iteration order, so whole contents can be compared in one EXPECT_EQ.
std::vector<double> Contents(const sorted_vector<double>& v) { return {v.begin(), v.end()}; }

TEST(SortedVector, KeepsAscendingOrderAndErasesOneOfEqualValues) {
    sorted_vector<double> v;
    for (double x : {3.0, 1.0, 2.0, 3.0, 1.0, 3.0}) v.insert(x);
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(v[3], 3.0);
    // 2.5 lies between stored values but is not among them, so find gives end rather than a
    // neighbour.
    EXPECT_EQ(v.find(2.5), v.end());
    v.erase(v.find(3.0));
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 1, 2, 3, 3}));
    v.erase(v.find(1.0));
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 2, 3, 3}));
    v.clear();
    EXPECT_EQ(v.size(), 0u);
}

// A slide leaves the window as insert, read and erase leave it, bit for bit: equal
// values such as 0.0 and -0.0 keep their places, whether the places are bisected or counted.
template <bool Counted>
void CheckSlideAgainstSeparateSteps(int windowSize) {
    // Seeding with the window size makes each window's series repeatable and different from the
    // other windows' series.
    std::mt19937 random(static_cast<unsigned>(windowSize));
    // -0.0 and 0.0 compare equal but differ in bits, so the memcmp checks below catch any slide
    // that puts one where the other belongs.
    const double values[] = {-0.0, 0.0, 1.0, 1.0, 2.5, -3.0, 7.0};
    std::vector<double> series;
    for (int k = 0; k < 4000; ++k) series.push_back(values[random() % 7]);
    sorted_vector<double> sliding, separate;
    // Pre-fills windowSize - 1 values, so each step's insert brings the window to windowSize
    // before the read; for windowSize 1 nothing is pre-filled.
    for (int k = 0; k + 1 < windowSize; ++k) {
        sliding.insert(series[k]);
        separate.insert(series[k]);
    }
    // The index read at each step: for a window of 5 it is 2, the middle; for a window of 4 it is
    // also 2, the upper of the two middle places.
    const std::size_t median = static_cast<std::size_t>(windowSize / 2);
    for (std::size_t j = 0; j + windowSize <= series.size(); ++j) {
        separate.insert(series[j + windowSize - 1]);
        // The read falls between the insert and the erase, matching slide's arguments: the value
        // coming in, the value going out, and the index.
        const double expected = separate[median];
        separate.erase(separate.find(series[j]));
        const double got = sliding.template slide<Counted>(series[j + windowSize - 1], series[j], median);
        // memcmp rather than ==, so a -0.0 returned where 0.0 was expected counts as a mismatch.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "step " << j;
        const std::vector<double> a = Contents(sliding), b = Contents(separate);
        ASSERT_EQ(a.size(), b.size()) << "step " << j;
        for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(std::memcmp(&a[k], &b[k], sizeof(double)), 0) << "step " << j;
    }
}

TEST(SortedVector, SlideIsInsertReadAndErase) {
    // Small windows and a few larger ones, each run through both forms of slide.
    for (int w : {1, 2, 3, 4, 5, 60, 65, 66, 130}) {
        SCOPED_TRACE(w);
        CheckSlideAgainstSeparateSteps<false>(w);
        CheckSlideAgainstSeparateSteps<true>(w);
    }
}

}  // namespace
