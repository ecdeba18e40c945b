#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "input/MedianSmoother.h"
#include "config/Patient.h"
#include "support/ChildProcess.h"
#include "support/FeatureData.h"
#include "support/ScratchDir.h"

namespace {

std::vector<double> Column(const DataBlock& b, std::size_t f) { return {b.data[f].begin(), b.data[f].end()}; }

// As the data loop calls it: the result takes the header of the block, not its values.
DataBlock Smooth(MedianSmoother& smoother, DataBlock& current, DataBlock& last, const std::string& dir = "") {
    DataBlock result;
    result.CopyInformationFrom(current);
    smoother.ProcessDataBlock(Patient(), current, last, result, dir);
    return result;
}

class MedianSmootherTest : public ::testing::Test {
protected:
    DataSourceInProject source{0.0, 100.0, {{".sim.dat", "A"}, {"_b", "B"}}};
    DataBlock none;  // the last block before the first one: no values, times 0
};

TEST_F(MedianSmootherTest, AWindowShorterThanASamplePassesTheBlockUnchanged) {
    const time_t windows[] = {9, 0, -30};
    for (time_t window : windows) {
        MedianSmoother smoother(window, false, ".med", "median");
        DataBlock current = MakeBlock(1000, 10, {{5, 1, 4}, {2, 2, 7}}, "rec1", true);
        DataBlock result;  // nothing of it is kept
        result.data.resize(5);
        result.fileNames.push_back("other");
        CapturedLog log;
        smoother.ProcessDataBlock(Patient(), current, none, result, "");
        EXPECT_EQ(Column(result, 0), Column(current, 0));
        EXPECT_EQ(Column(result, 1), Column(current, 1));
        EXPECT_EQ(result.data.size(), 2u);
        EXPECT_EQ(result.fileNames, current.fileNames);
        EXPECT_EQ(result.startTime, 1000);
        EXPECT_EQ(result.endTime, 1020);
        EXPECT_EQ(result.sampleDistance, 10);
        EXPECT_EQ(result.fileNr, 3);
        EXPECT_TRUE(result.startOfPeriod);
        EXPECT_EQ(log.Out(), "");
    }
    // A block without a sample distance is passed on as well, rather than divided by.
    MedianSmoother smoother(60, false, ".med", "median");
    DataBlock current = MakeBlock(1000, 0, {{5, 1, 4}, {2, 2, 7}});
    const DataBlock result = Smooth(smoother, current, none);
    EXPECT_EQ(Column(result, 0), (std::vector<double>{5, 1, 4}));
}

TEST_F(MedianSmootherTest, TheMedianIsTheMiddleOrTheUpperMiddleOfTheWindow) {
    struct Case {
        time_t window;
        std::vector<double> values;
        time_t start;  // of the result
        std::vector<double> medians;
    };
    const Case cases[] = {
        {40, {1, 2, 3, 4, 5}, 1030, {3, 4}},           // four samples: the upper of the two middle ones
        {49, {4, 3, 2, 1, 0, 5}, 1030, {3, 2, 2}},     // a window of 49 s holds four samples of 10 s
        {50, {5, 1, 4, 2, 3, 9}, 1040, {3, 3}},        // five samples
        {30, {2, 2, 9, 2, 9, 9, 1}, 1020, {2, 2, 9, 9, 9}},  // equal values leave the window one at a time
        {10, {7, 3, 5}, 1000, {7, 3, 5}},              // a window of one sample
    };
    for (const Case& c : cases) {
        MedianSmoother smoother(c.window, false, ".med", "median");
        DataBlock current = MakeBlock(1000, 10, {c.values, c.values});
        CapturedLog log;
        const DataBlock result = Smooth(smoother, current, none);
        EXPECT_EQ(Column(result, 0), c.medians) << c.window;
        EXPECT_EQ(Column(result, 1), c.medians) << c.window;
        EXPECT_EQ(result.startTime, c.start) << c.window;
        EXPECT_EQ(result.endTime, current.endTime);
        EXPECT_EQ(result.sampleDistance, 10);
        EXPECT_NE(log.Out().find(" Init. Start of smoothed block: " + std::to_string(c.start) +
                                 ", length: " + std::to_string(10 * c.medians.size()) + "\n"),
                  std::string::npos)
            << log.Out();
        EXPECT_EQ(log.Err(), "");
    }
}

TEST_F(MedianSmootherTest, ABlockShorterThanTheWindowIsSkipped) {
    MedianSmoother smoother(41, false, ".med", "median");
    DataBlock current = MakeBlock(1000, 10, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}});  // spans 40 s
    CapturedLog log;
    const DataBlock result = Smooth(smoother, current, none);
    EXPECT_EQ(result.data.size(), 2u);
    EXPECT_TRUE(result.data[0].empty());
    EXPECT_TRUE(result.data[1].empty());
    EXPECT_EQ(result.startTime, 1000);
    EXPECT_EQ(result.endTime, 1000);
    EXPECT_NE(log.Err().find(" WARNING: Skipping the block rec1 because it is too short.\n"), std::string::npos);
}

// The median at every output time t, worked out from the samples of both blocks: in
// the block's own part the w samples that end at t; in the part that continues the
// block before, the samples of this block up to t and those of the block before that
// lie less than w - missing sample distances before t (at the gap positions only the
// latter, from fewer and fewer of them).
TEST_F(MedianSmootherTest, ContinuesTheWindowOfTheBlockBeforeAsABruteForceMedianDoes) {
    std::mt19937 random(7);
    const time_t sd = 10;
    int reused = 0;
    for (int round = 0; round < 2000; ++round) {
        const int w = 1 + static_cast<int>(random() % 12);
        const time_t extra = static_cast<time_t>(random() % 10);
        const time_t window = w * sd + extra;
        const int n = w + 1 + (extra > 0 ? 1 : 0) + static_cast<int>(random() % 15);
        const int missing = static_cast<int>(random() % (w + 1));
        const int lastSize = static_cast<int>(random() % 20);
        const bool startOfPeriod = random() % 8 == 0;
        const time_t lastSd = random() % 8 == 0 ? 20 : sd;
        auto values = [&](int count) {
            std::vector<double> v;
            for (int k = 0; k < count; ++k) v.push_back(static_cast<double>(random() % 6));
            return v;
        };
        const time_t start = 100000;
        const time_t lastEnd = start - (missing + 1) * sd;
        DataBlock last = lastSize > 0 ? MakeBlock(lastEnd - (lastSize - 1) * lastSd, lastSd, {values(lastSize), values(lastSize)})
                                      : none;
        if (lastSize > 0 && round % 2 == 0) last.endTime = lastEnd;  // the times of the block before, not its values
        DataBlock current = MakeBlock(start, sd, {values(n), values(n)}, "rec1", startOfPeriod);

        const bool useLast = !startOfPeriod && missing < w / 2 && lastSd == sd && lastSize > 0 &&
                             lastSize >= w - 1 - missing && last.endTime == lastEnd;
        reused += useLast;
        const time_t outStart = useLast ? start - missing * sd : start + (w - 1) * sd;
        const int count = useLast ? n + missing : n - w + 1;

        MedianSmoother smoother(window, false, ".med", "median");
        CapturedLog log;
        const DataBlock result = Smooth(smoother, current, last);
        ASSERT_EQ(result.startTime, outStart) << "round " << round;
        EXPECT_EQ(result.endTime, current.endTime);
        for (std::uint32_t f = 0; f < 2; ++f) {
            std::vector<double> expected;
            for (int k = 0; k < count; ++k) {
                const time_t t = outStart + k * sd;
                const bool continuing = useLast && k < w - 1 + missing;
                const time_t lookBack = continuing ? (w - 1 - missing) * sd : (w - 1) * sd;
                std::vector<double> inWindow;
                for (int i = 0; i < n; ++i)
                    if ((continuing || start + i * sd >= t - lookBack) && start + i * sd <= t)
                        inWindow.push_back(current.data[f][i]);
                if (continuing)
                    for (int i = 0; i < lastSize; ++i) {
                        const time_t ti = lastEnd - (lastSize - 1 - i) * sd;
                        if (ti >= t - lookBack && ti <= t) inWindow.push_back(last.data[f][i]);
                    }
                std::sort(inWindow.begin(), inWindow.end());
                expected.push_back(inWindow[inWindow.size() / 2]);
            }
            ASSERT_EQ(Column(result, f), expected) << "round " << round << " w " << w << " missing " << missing;
        }
    }
    EXPECT_GT(reused, 300);
}

std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (double v : values) bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

// The order of a stable sort that puts NaN behind every number; NaNs are equal.
bool NaNLast(double a, double b) { return a < b || (a == a && b != b); }

// While it lives, windows of up to 64 samples without NaN slide by rank (where the
// machine has AVX2), or every window is kept sorted.
class SmootherPath {
public:
    explicit SmootherPath(bool ranked) { MedianSmoother::AllowRankedWindows(ranked); }
    ~SmootherPath() { MedianSmoother::AllowRankedWindows(true); }
    SmootherPath(const SmootherPath&) = delete;
    SmootherPath& operator=(const SmootherPath&) = delete;
};

// Every window from one sample to past 64, over columns of many equal values (-0 and +0
// among them, which compare equal but differ in their bits), of distinct values, of
// one value, with NaNs among them and of NaNs alone, in blocks of their own and in
// blocks that directly follow another, through either path: each median is, bit for
// bit, the middle (or the upper middle) of the window sorted stably with NaN behind
// every number.
TEST_F(MedianSmootherTest, EveryWindowLengthGivesTheMiddleOfTheStablySortedWindow) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> few = {-1.5, -0.0, 0.0, 2.0, 7.25, inf, -inf};
    const std::vector<double> fewWithNaN = {-1.5, -0.0, 0.0, 2.0, inf, -inf, nan, -nan};
    const time_t sd = 2;
    const time_t start = 50000;
    for (bool ranked : {true, false}) {
        SmootherPath path(ranked);
        std::mt19937 random(11);
        auto column = [&](int count, int kind) {
            std::vector<double> v(static_cast<std::size_t>(count));
            for (double& x : v) {
                if (kind == 0) x = few[random() % few.size()];
                else if (kind == 1) x = random() % 2 == 0 ? -0.0 : 0.0;
                else if (kind == 2) x = std::uniform_real_distribution<double>(-1e3, 1e3)(random);
                else if (kind == 3) x = 4.5;
                else if (kind == 4) x = fewWithNaN[random() % fewWithNaN.size()];
                else x = random() % 2 == 0 ? nan : -nan;
            }
            return v;
        };
        for (int w = 1; w <= 70; ++w)
            for (int round = 0; round < 6; ++round) {
                // Now and then a block long enough for thousands of steps, else from one step to a few hundred.
                const int n = w + 1 + static_cast<int>(random() % (round == 0 ? 3000 : round == 2 ? 8 : 250));
                const bool continues = round % 2 == 1;
                const int lastSize = continues ? w - 1 + static_cast<int>(random() % 20) : 0;
                std::vector<std::vector<double> > lastColumns, columns;
                for (int f = 0; f < 6; ++f) {
                    lastColumns.push_back(column(lastSize, (f + round) % 6));
                    columns.push_back(column(n, (f + round) % 6));
                }
                DataBlock last = continues && lastSize > 0 ? MakeBlock(start - lastSize * sd, sd, lastColumns) : none;
                DataBlock current = MakeBlock(start, sd, columns, "rec1", !continues);

                MedianSmoother smoother(w * sd, false, ".med", "median");
                CapturedLog log;
                const DataBlock result = Smooth(smoother, current, last);
                for (std::size_t f = 0; f < columns.size(); ++f) {
                    std::vector<double> series = continues ? lastColumns[f] : std::vector<double>();
                    series.insert(series.end(), columns[f].begin(), columns[f].end());
                    std::vector<double> expected;
                    for (std::size_t end = continues ? lastSize : w - 1; end < series.size(); ++end) {
                        std::vector<double> window(series.begin() + static_cast<long>(end + 1 - w),
                                                   series.begin() + static_cast<long>(end + 1));
                        std::stable_sort(window.begin(), window.end(), NaNLast);
                        expected.push_back(window[window.size() / 2]);
                    }
                    ASSERT_EQ(Bits(Column(result, f)), Bits(expected))
                        << (ranked ? "ranked" : "sorted") << " w " << w << " round " << round << " column " << f;
                }
            }
    }
}

// A NaN counts as greater than every number, so it never takes the place of the
// smallest value; its neighbours' medians are those of their own samples.
TEST_F(MedianSmootherTest, NaNCountsAsGreaterThanEveryNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        time_t window;
        std::vector<double> values;
        std::vector<double> medians;  // of the windows sorted by hand
    };
    const Case cases[] = {
        // 0 NaN 5 -> 0 5 NaN; NaN 5 6 -> 5 6 NaN; 5 6 7.
        {30, {0, nan, 5, 6, 7}, {5, 6, 6}},
        // 5 NaN 1 3 -> 1 3 5 NaN, the upper middle 5; NaN 1 3 2 -> 1 2 3 NaN.
        {40, {5, nan, 1, 3, 2}, {5, 3}},
        // NaN NaN 1 -> 1 NaN NaN; NaN 1 2 -> 1 2 NaN; 1 2 NaN -> 1 2 NaN.
        {30, {nan, nan, 1, 2, nan}, {nan, 2, 2}},
    };
    for (bool ranked : {true, false}) {
        SmootherPath path(ranked);
        for (const Case& c : cases) {
            MedianSmoother smoother(c.window, false, ".med", "median");
            const std::vector<double> plain = {4, 1, 3, 2, 5};
            DataBlock current = MakeBlock(1000, 10, {plain, c.values});
            CapturedLog log;
            const DataBlock result = Smooth(smoother, current, none);
            EXPECT_EQ(Bits(Column(result, 1)), Bits(c.medians)) << c.window << (ranked ? " ranked" : " sorted");
            EXPECT_EQ(Column(result, 0), c.window == 30 ? std::vector<double>({3, 2, 3}) : std::vector<double>({3, 3}))
                << c.window;
        }
    }
}

TEST_F(MedianSmootherTest, TheBlockBeforeIsNotUsedWhenItIsAlsoTheResult) {
    // The header of the result is that of the block itself, its columns are empty.
    MedianSmoother smoother(30, false, ".med", "median");
    DataBlock current = MakeBlock(1000, 10, {{1, 5, 2, 8, 3}, {1, 5, 2, 8, 3}});
    DataBlock result;
    result.CopyInformationFrom(current);
    CapturedLog log;
    smoother.ProcessDataBlock(Patient(), current, result, result, "");
    EXPECT_EQ(Column(result, 0), (std::vector<double>{2, 5, 3}));
    EXPECT_EQ(result.startTime, 1020);
}

class MedianFilesTest : public MedianSmootherTest {
protected:
    ScratchDir dir;
    std::string base = dir.File("res/");  // ends in "/", as a data source's results folder does
    void SetUp() override { std::filesystem::create_directories(base + "median"); }
    std::string MedFile(const std::string& name) { return base + "/median/" + name; }
};

TEST_F(MedianFilesTest, SmoothedBlocksGoToOneFilePerRecordingAndFeature) {
    MedianSmoother smoother(0, true, ".med", "median");
    CapturedLog log;
    DataBlock blocks[] = {
        MakeBlock(1000, 10, {{3.14159265, 1234567, 0.0001, 1e-5}, {-2.5, 100, 0, 12.25}}, "rec1"),
        MakeBlock(1040, 10, {{7}, {8}}, "rec1"),  // the same recording: appended
        MakeBlock(5000, 20, {{1, 2}, {3, 4}}, "rec2"),
        MakeBlock(9000, 10, {{5}, {6}}, "rec1"),  // a name that recurs after another: replaced
    };
    for (DataBlock& b : blocks) Smooth(smoother, b, none, base);
    EXPECT_EQ(ScratchDir::Read(MedFile("rec1.sim.med")), "9000\t5\n");
    EXPECT_EQ(ScratchDir::Read(MedFile("rec1_b.med")), "9000\t6\n");
    EXPECT_EQ(ScratchDir::Read(MedFile("rec2.sim.med")), "5000\t1\n5020\t2\n");
    EXPECT_EQ(ScratchDir::Read(MedFile("rec2_b.med")), "5000\t3\n5020\t4\n");

    MedianSmoother appending(0, true, ".med", "median");
    for (int k = 0; k < 2; ++k) Smooth(appending, blocks[k], none, base);
    EXPECT_EQ(ScratchDir::Read(MedFile("rec1.sim.med")),
              "1000\t3.14159\n1010\t1.23457e+06\n1020\t0.0001\n1030\t1e-05\n1040\t7\n");
    EXPECT_EQ(ScratchDir::Read(MedFile("rec1_b.med")), "1000\t-2.5\n1010\t100\n1020\t0\n1030\t12.25\n1040\t8\n");
}

TEST_F(MedianFilesTest, ATooShortBlockOfANewRecordingCreatesItsFileEmpty) {
    MedianSmoother smoother(100, true, ".thr", "median");
    CapturedLog log;
    DataBlock block = MakeBlock(1000, 10, {{1, 2, 3}, {1, 2, 3}}, "rec7");
    Smooth(smoother, block, none, base);
    ASSERT_TRUE(std::filesystem::exists(MedFile("rec7.sim.thr")));
    EXPECT_EQ(ScratchDir::Read(MedFile("rec7.sim.thr")), "");
    EXPECT_EQ(ScratchDir::Read(MedFile("rec7_b.thr")), "");
}

TEST_F(MedianFilesTest, FilesThatCannotBeWrittenEndTheRun) {
    DataBlock block = MakeBlock(1000, 10, {{1, 2, 3}, {1, 2, 3}}, "rec1");
    const std::string missingFolder = dir.File("nowhere/");
    ChildResult r = RunInChild([&] {
        MedianSmoother smoother(0, true, ".med", "median");
        Smooth(smoother, block, none, missingFolder);
    });
    ExpectError(r, "Could not open " + missingFolder + "/median/rec1.sim.med for writing!");

    // Extensions that agree up to their last '.' would share one file.
    project.dataSources[0].featureSet[0].m_sFileExtension = ".max";
    project.dataSources[0].featureSet[1].m_sFileExtension = ".mean";
    r = RunInChild([&] {
        MedianSmoother smoother(0, true, ".med", "median");
        Smooth(smoother, block, none, base);
    });
    ExpectError(r, "Two features would write the same file " + MedFile("rec1.med") +
                       " - their file extensions must differ before the last \".\"!");
}

}  // namespace
