/*
 * Tests how DataBlock and BreakthroughBlock copy information. CopyInformationFrom takes the
 * source's time span, sample distance, file number and file names, but keeps the target's own
 * columns and leaves its period-start flag false. A plain copy of a block owns its nested lists.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "input/DataBlock.h"

namespace {

// Every header field is set and startOfPeriod is true, so a false flag in the target shows that
// the flag was not taken over.
DataBlock Source() {
    DataBlock b;
    b.source = 2;
    b.data = {vec<double>{1, 2}, vec<double>{3, 4}, vec<double>{5, 6}};
    b.fileNames = {"a", "b", "c"};
    b.fileNr = 7;
    b.startOfPeriod = true;
    b.startTime = 1000;
    b.endTime = 1010;
    b.sampleDistance = 10;
    return b;
}

TEST(AnalysisBlock, CopyInformationFromTakesTheHeaderButNotTheValuesNorThePeriodStart) {
    DataBlock target;
    target.data.resize(2);  // emptied columns of an output block
    target.CopyInformationFrom(Source());
    EXPECT_EQ(target.source, 2);
    EXPECT_EQ(target.startTime, 1000);
    EXPECT_EQ(target.endTime, 1010);
    EXPECT_EQ(target.sampleDistance, 10);
    EXPECT_EQ(target.fileNr, 7);
    EXPECT_EQ(target.fileNames, (vec<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(target.startOfPeriod);
    ASSERT_EQ(target.data.size(), 2u);
    EXPECT_TRUE(target.data[0].empty() && target.data[1].empty());

    BreakthroughBlock crossings;
    crossings.CopyInformationFrom(Source());
    EXPECT_EQ(crossings.fileNr, 7);
    EXPECT_TRUE(crossings.data.empty());
    EXPECT_FALSE(crossings.startOfPeriod);
}

TEST(AnalysisBlock, CopiesOwnTheirLists) {
    BreakthroughBlock original;
    original.data.resize(1);
    original.data[0].times = {AlarmList{100, 200}};
    BreakthroughBlock copy = original;
    // Growing the copy's inner list and its outer list must leave both of the original's lists as
    // they were.
    copy.data[0].times[0].push_back(300);
    copy.data.emplace_back();
    EXPECT_EQ(original.data.size(), 1u);
    EXPECT_EQ(original.data[0].times[0], (AlarmList{100, 200}));
}

}  // namespace
