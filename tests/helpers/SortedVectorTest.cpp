/*
 * Checks that sorted_vector keeps inserted doubles in ascending order with duplicates, can be
 * indexed and searched by value, and that erasing one found value removes just one of its equal
 * copies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "helpers/SortedVector/sorted_vector.h"

namespace {

std::vector<double> Contents(const sorted_vector<double>& v) { return {v.begin(), v.end()}; }

TEST(SortedVector, KeepsAscendingOrderAndErasesOneOfEqualValues) {
    sorted_vector<double> v;
    for (double x : {3.0, 1.0, 2.0, 3.0, 1.0, 3.0}) v.insert(x);
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(v[3], 3.0);
    // A value lying between stored values is not found, so find returns end().
    EXPECT_EQ(v.find(2.5), v.end());
    v.erase(v.find(3.0));
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 1, 2, 3, 3}));
    v.erase(v.find(1.0));
    EXPECT_EQ(Contents(v), (std::vector<double>{1, 2, 3, 3}));
    v.clear();
    EXPECT_EQ(v.size(), 0u);
}

}  // namespace
