/*
 * Checks that Resize gives all four period tables a shape of empty period lists, its second
 * argument as the outer size and its third as each inner size. It also checks that a later Resize
 * keeps every list whose indices still fit. Changing the other three arguments does not touch the
 * tables.
 */
#include <gtest/gtest.h>

#include "evaluation/BasePredictionResults.h"

namespace {

using Table = vec<vec<vec<TimePeriod> > >;

// Asserts the outer size first, so the inner loop never runs over a table of the wrong length.
void ExpectShape(const Table& table, size_t SPHs, size_t SOPs) {
    ASSERT_EQ(table.size(), SPHs);
    for (const auto& bySOP : table) EXPECT_EQ(bySOP.size(), SOPs);
}

TEST(BasePredictionResults, ResizeShapesAllFourTablesAndKeepsWhatFits) {
    BasePredictionResults r;
    // With a second argument of 0, every table stays empty, whatever the other counts are.
    r.Resize(5, 0, 3, 2, 7);
    for (const Table* t : {&r.interIctalPeriods, &r.prePostIctalPeriods, &r.usedSeizures, &r.unusedSeizures})
        EXPECT_TRUE(t->empty());

    r.Resize(5, 2, 3, 2, 7);
    for (const Table* t : {&r.interIctalPeriods, &r.prePostIctalPeriods, &r.usedSeizures, &r.unusedSeizures}) {
        ExpectShape(*t, 2, 3);
        for (const auto& bySOP : *t)
            for (const auto& list : bySOP) EXPECT_TRUE(list.empty());
    }

    r.interIctalPeriods[1][2].push_back(TimePeriod(10, 20));
    r.unusedSeizures[0][0].push_back(TimePeriod(30, 40));
    r.usedSeizures[1][0].push_back(TimePeriod(50, 60));
    // Only the first, fourth and fifth arguments change here, so every list, together with the
    // periods put into it above, stays where it was.
    r.Resize(1, 2, 3, 1, 1);
    ASSERT_EQ(r.interIctalPeriods[1][2].size(), 1u);
    EXPECT_EQ(r.interIctalPeriods[1][2][0].endTime, 20);
    ASSERT_EQ(r.unusedSeizures[0][0].size(), 1u);

    // Shrinking the third argument from 3 to 1 drops inner index 2 and the period stored there.
    // Lists at index 0 keep their periods.
    r.Resize(1, 2, 1, 1, 1);
    for (const Table* t : {&r.interIctalPeriods, &r.prePostIctalPeriods, &r.usedSeizures, &r.unusedSeizures})
        ExpectShape(*t, 2, 1);
    EXPECT_TRUE(r.interIctalPeriods[1][0].empty());
    EXPECT_EQ(r.unusedSeizures[0][0].size(), 1u);
    EXPECT_EQ(r.usedSeizures[1][0].size(), 1u);
}

}  // namespace
