/*
 * Tests DataReader, which cuts the feature files of each recording into blocks bounded by the time
 * periods and a maximum block length, ending a block at bad values, repeated time stamps and file
 * ends and logging warnings for them. Most tests write their files into a scratch directory, read
 * every block, and compare a Block summary and the warning lines taken from the captured log.
 * Faults that end the run are checked in a child process by their error text. The last test
 * compares the reader, which goes on from its open file positions, with ReadingFromTheTop, a
 * reference that reopens every file for each block, over random files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/DataReader.h"
#include "support/ChildProcess.h"
#include "support/FeatureData.h"
#include "support/ScratchDir.h"

namespace {

// A summary of a DataBlock that can be compared with ==: its time span, period flag, recording
// index and columns, copied into std::vector.
struct Block {
    time_t start;
    time_t end;
    bool startOfPeriod;
    int fileNr;
    std::vector<std::vector<double> > columns;

    bool operator==(const Block&) const = default;
};

// Lets gtest print a Block in failure messages, in the form [start..end period start file n:
// (values) ...].
void PrintTo(const Block& b, std::ostream* os) {
    *os << "[" << b.start << ".." << b.end << (b.startOfPeriod ? " period start" : "") << " file " << b.fileNr << ":";
    for (const auto& c : b.columns) {
        *os << " (";
        for (double v : c) *os << v << " ";
        *os << ")";
    }
    *os << "]";
}

// The columns are vec<double>, so each one is copied element by element into a std::vector.
Block Summary(const DataBlock& db) {
    Block b{db.startTime, db.endTime, db.startOfPeriod, db.fileNr, {}};
    for (const auto& c : db.data) b.columns.emplace_back(c.begin(), c.end());
    return b;
}

// The same column for every one of n features.
std::vector<std::vector<double> > Same(int n, const std::vector<double>& column) {
    return std::vector<std::vector<double> >(static_cast<std::size_t>(n), column);
}

// Collects the text that follows each " WARNING: " tag, up to the end of its line, in log order.
// For a last warning without a newline, end is npos, and substr clamps the length to the rest of
// the text.
std::vector<std::string> Warnings(const std::string& err) {
    std::vector<std::string> result;
    const std::string tag = " WARNING: ";
    std::string::size_type p = 0;
    while ((p = err.find(tag, p)) != std::string::npos) {
        const std::string::size_type end = err.find('\n', p);
        result.push_back(err.substr(p + tag.size(), end - p - tag.size()));
        // The search goes on from the line end, so the same tag is never found twice; at npos the
        // next find returns npos and the loop stops.
        p = end;
    }
    return result;
}

// Gives each test its own scratch directory for the files it writes.
class DataReaderTest : public ::testing::Test {
protected:
    ScratchDir dir;

    // texts[recording][feature] become files rec<r>.f<f>; returns their paths.
    vec<vec<std::string> > WriteRecordings(const std::vector<std::vector<std::string> >& texts) {
        // Each file is named rec<r>.f<f>, so it ends in the suffix that Features gives to feature
        // f.
        vec<vec<std::string> > paths;
        for (std::size_t r = 0; r < texts.size(); ++r) {
            paths.emplace_back();
            for (std::size_t f = 0; f < texts[r].size(); ++f) {
                const std::string path = dir.File("rec" + std::to_string(r) + ".f" + std::to_string(f));
                ScratchDir::Write(path, texts[r][f]);
                paths.back().push_back(path);
            }
        }
        return paths;
    }

    // "{r1f0}" in a text stands for the path of recording 1, feature 0.
    static std::string WithPaths(std::string text, const vec<vec<std::string> >& paths) {
        for (std::size_t r = 0; r < paths.size(); ++r)
            for (std::size_t f = 0; f < paths[r].size(); ++f) {
                const std::string key = "{r" + std::to_string(r) + "f" + std::to_string(f) + "}";
                // Every occurrence of the key is replaced, and each search starts again at the top
                // of the text.
                for (std::string::size_type p; (p = text.find(key)) != std::string::npos;)
                    text.replace(p, key.size(), paths[r][f]);
            }
        return text;
    }

    // Takes a summary of each current block until ReadNextBlock returns false. The limit stops a
    // reader that would keep returning blocks, so a hang shows up as a failed comparison instead.
    static std::vector<Block> ReadAll(DataReader& reader, int limit = 200) {
        std::vector<Block> blocks;
        while (limit-- > 0 && reader.ReadNextBlock()) blocks.push_back(Summary(reader.GetCurrentBlock()));
        return blocks;
    }
};

// One layout per feature, with suffix .f<n> and name F<n>, matching the file names that
// WriteRecordings makes.
std::vector<FeatureLayout> Features(int n) {
    std::vector<FeatureLayout> layouts;
    for (int f = 0; f < n; ++f) layouts.push_back({".f" + std::to_string(f), "F" + std::to_string(f)});
    return layouts;
}

// The values 0 to 20 lie one every 10 s from 1000 to 1200, and blocks span at most 50 s. Each full
// block therefore holds six samples, from its start to start + 50. The next block starts at the
// following sample, and the period end at 1200 cuts the last block to three samples.
TEST_F(DataReaderTest, BlocksOfARecordingWithTheirLogLines) {
    // Values may lie from 0 to 20, and a block may span at most 50 seconds.
    DataSourceInProject source(0.0, 20.0, {{".ft", "F"}}, 50);
    const std::string path = dir.File("pat.ft_rec.ft");
    ScratchDir::Write(path, Ramp(1000, 10, 21));  // values 0 to 20: both ends of the range
    vec<vec<std::string> > files{vec<std::string>{path}};
    vec<TimePeriod> periods{TimePeriod(1000, 1200)};
    CapturedLog log;
    DataReader reader(files, periods, 0);
    const std::vector<Block> expected = {
        {1000, 1050, false, 0, {Values(0, 6)}},
        {1060, 1110, false, 0, {Values(6, 6)}},
        {1120, 1170, false, 0, {Values(12, 6)}},
        {1180, 1200, false, 0, {Values(18, 3)}},
    };
    EXPECT_EQ(ReadAll(reader), expected);
    EXPECT_EQ(log.Err(), "");
    const std::string out = log.Out();
    // Each block logs the file it read and its length in seconds, which is end - start plus one
    // sample distance: 50 + 10 = 60 for a full block, and 20 + 10 = 30 for the last one.
    const char* lines[] = {" Init. Did read file 1 of 1, start: 1000, length: 60\n",
                           " Init. Did read file 1 of 1, start: 1060, length: 60\n",
                           " Init. Did read file 1 of 1, start: 1120, length: 60\n",
                           " Init. Did read file 1 of 1, start: 1180, length: 30\n"};
    // The lines must appear in this order, because each search starts where the previous line was
    // found.
    std::string::size_type at = 0;
    for (const char* line : lines) {
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\nin\n" << out;
    }
    // Afterwards the last block holds the final block and the current one has empty columns.
    EXPECT_EQ(Summary(reader.GetLastBlock()), expected.back());
    EXPECT_TRUE(reader.GetCurrentBlock().data[0].empty());
    // The recording's name is the path's file name with the feature suffix .ft taken out wherever
    // it occurs: pat.ft_rec.ft gives pat_rec.
    EXPECT_EQ(reader.GetLastBlock().fileNames, vec<std::string>{"pat_rec"});
    EXPECT_EQ(reader.GetLastBlock().sampleDistance, 10);
}

// One case per rule of reading a block: the files, the periods, and the blocks and
// warnings that follow from the rules, worked out by hand.
TEST_F(DataReaderTest, RulesOfReadingABlock) {
    // One case gives the files, the periods and the block length, and the blocks, the warnings in
    // order and the number of period starts that must follow.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string> > recordings;  // [recording][feature] file text
        std::vector<TimePeriod> periods;
        time_t maximumBlockLength;
        std::vector<Block> blocks;
        std::vector<std::string> warnings;
        int periodStarts = 0;  // "Start of period" lines
    };
    // Ramps of the values 0, 1, 2, ... with one sample every 10 s from 1000: 11 samples reach 1100
    // and 21 samples reach 1200.
    const std::string r1000to1100 = Ramp(1000, 10, 11);
    const std::string r1000to1200 = Ramp(1000, 10, 21);

    // Worked example for the case of a bad value in the second of three features. The value 500 at
    // 1030 lies outside 0..100, so every feature's block ends at the last good time, 1020, with
    // three samples. The next block starts at 1050, because -3 at 1040 is also out of range and 5
    // at 1050 is the first good value after the problem.
    const std::vector<Case> cases = {
        {"range ends are good values",
         {{Series(1000, 10, {0, 100, 50, 0, 100}), Series(1000, 10, {100, 0, 1, 2, 3})}},
         {TimePeriod(1000, 1040)}, 100,
         {{1000, 1040, false, 0, {{0, 100, 50, 0, 100}, {100, 0, 1, 2, 3}}}},
         {}},
        {"a step of one second more inside a block is accepted; steps before a block are not checked",
         {{"1000 0\n1010 1\n1021 2\n1030 3\n1040 4\n1050 5\n1075 6\n1085 7\n1095 8\n1105 9\n1115 10\n"}},
         {TimePeriod(1000, 1200)}, 50,
         {{1000, 1050, false, 0, {Values(0, 6)}}, {1075, 1105, false, 0, {Values(6, 4)}},
          {1115, 1115, false, 0, {{10}}}},
         {}},
        {"a period end between two samples takes the sample after it",
         {{r1000to1100}}, {TimePeriod(1000, 1035)}, 50,
         {{1000, 1040, false, 0, {Values(0, 5)}}}, {}},
        {"the jump to a later period starts a period; the first block does not",
         {{r1000to1200}}, {TimePeriod(1000, 1035), TimePeriod(1100, 1200)}, 50,
         {{1000, 1040, false, 0, {Values(0, 5)}}, {1100, 1150, true, 0, {Values(10, 6)}},
          {1160, 1200, false, 0, {Values(16, 5)}}},
         {}, 1},
        {"a recording starting inside a period starts the block, not a period",
         {{r1000to1100}}, {TimePeriod(500, 1100)}, 200,
         {{1000, 1100, false, 0, {Values(0, 11)}}}, {}},
        {"a bad value in the second of three features cuts all three before it",
         {{r1000to1100, Series(1000, 10, {0, 1, 2, 500, -3, 5, 6, 7, 8, 9, 10}), r1000to1100}},
         {TimePeriod(1000, 1100)}, 50,
         {{1000, 1020, false, 0, Same(3, Values(0, 3))}, {1050, 1100, false, 0, Same(3, Values(5, 6))}},
         {"There is a problem for time 1030 in file {r0f1} (line \"1030 500\", time=1030, lastTime=1020)"}},
        {"a feature file that ends early ends the recording",
         {{r1000to1200, Ramp(1000, 10, 9), r1000to1200}, {Ramp(1300, 10, 6), Ramp(1300, 10, 6), Ramp(1300, 10, 6)}},
         {TimePeriod(1000, 1500)}, 50,
         {{1000, 1050, false, 0, Same(3, Values(0, 6))}, {1060, 1080, false, 0, Same(3, Values(6, 3))},
          {1300, 1350, false, 1, Same(3, Values(0, 6))}},
         {"There is a problem for time 1080 in file {r0f1} (the file ends, time=1080, lastTime=1080)"}},
        {"two features with problems: the next block starts at the later good sample",
         {{Series(1000, 10, {0, 1, 200, 3, 4, 5, 6, 7, 8, 9, 10}),
           Series(1000, 10, {0, 200, 200, 200, 200, 200, 6, 7, 8, 9, 10}), r1000to1100}},
         {TimePeriod(1000, 1100)}, 50,
         {{1000, 1000, false, 0, Same(3, {0})}, {1060, 1100, false, 0, Same(3, Values(6, 5))}},
         {"There is a problem for time 1020 in file {r0f0} (line \"1020 200\", time=1020, lastTime=1010)",
          "There is a problem for time 1010 in file {r0f1} (line \"1010 200\", time=1010, lastTime=1000)"}},
        {"a file that ends while looking for a good sample sends the reader to the next recording",
         {{Series(1000, 10, {0, 1, 200, 3, 4, 5, 6, 7, 8, 9, 10}), Series(1000, 10, {0, 200})},
          {Ramp(1200, 10, 6), Ramp(1200, 10, 6)}},
         {TimePeriod(1000, 1300)}, 50,
         {{1000, 1000, false, 0, Same(2, {0})}, {1200, 1250, false, 1, Same(2, Values(0, 6))}},
         {"There is a problem for time 1020 in file {r0f0} (line \"1020 200\", time=1020, lastTime=1010)",
          "There is a problem for time 1010 in file {r0f1} (line \"1010 200\", time=1010, lastTime=1000)"}},
        {"a bad first value leaves a block of one sample, 0.0 where no value was read",
         {{Series(1000, 10, {200, 1, 2, 3, 4, 5, 6}), Ramp(1000, 10, 7, 50)}},
         {TimePeriod(1000, 1060)}, 50,
         {{1000, 1000, false, 0, {{0.0}, {50}}}, {1010, 1060, false, 0, {Values(1, 6), Values(51, 6)}}},
         {"There is a problem for time 1000 in file {r0f0} (line \"1000 200\", time=1000, lastTime=0)"}},
        {"an unreadable value is a problem value",
         {{"1000 0\n1010 1\n1020 abc\n1030 3\n1040 4\n"}}, {TimePeriod(1000, 1040)}, 50,
         {{1000, 1010, false, 0, {Values(0, 2)}}, {1030, 1040, false, 0, {Values(3, 2)}}},
         {"Found a problem in file {r0f0}!",
          "There is a problem for time 1020 in file {r0f0} (line \"1020 abc\", time=1020, lastTime=1010)"}},
        {"a repeated time stamp is a problem",
         {{"1000 0\n1010 1\n1010 2\n1020 3\n1030 4\n"}}, {TimePeriod(1000, 1030)}, 50,
         {{1000, 1010, false, 0, {Values(0, 2)}}, {1020, 1030, false, 0, {Values(3, 2)}}},
         {"There is a problem for time 1010 in file {r0f0} (line \"1010 2\", time=1010, lastTime=1010)"}},
        {"a line before a block is reported once, not again for every later block",
         {{"1000 0\n1010 1\n1020 2\n1030 3\n1040 4\n1050 5\n1060 6\n1070 x\n1080 8\n1090 9\n" + Ramp(1100, 10, 11, 10)}},
         {TimePeriod(1000, 1030), TimePeriod(1100, 1200)}, 50,
         {{1000, 1030, false, 0, {Values(0, 4)}}, {1100, 1150, true, 0, {Values(10, 6)}},
          {1160, 1200, false, 0, {Values(16, 5)}}},
         {"Found a problem in file {r0f0}!"}, 1},
        // Cases that would otherwise hang the reader or resize to a negative length.
        {"a feature file without a line for a later block gives an empty block and ends the recording",
         {{r1000to1200, Ramp(1000, 10, 5)}}, {TimePeriod(1000, 1030), TimePeriod(1100, 1200)}, 50,
         {{1000, 1030, false, 0, Same(2, Values(0, 4))}, {1100, 1090, true, 0, Same(2, {})}},
         {"There is a problem for time 1040 in file {r0f1} (the file ends, time=1040, lastTime=1040)"}, 1},
        {"an empty feature file at the first block",
         {{Ramp(1000, 10, 6), ""}}, {TimePeriod(1000, 1050)}, 50,
         {{1000, 1000, false, 0, {{0}, {0.0}}}},
         {"There is a problem for time 0 in file {r0f1} (the file ends, time=0, lastTime=0)"}},
        {"a problem value right after a gap cuts before the block start: an empty block",
         {{Ramp(1000, 10, 11) + Series(1300, 10, {200, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})}},
         {TimePeriod(1000, 1100), TimePeriod(1250, 1400)}, 50,
         {{1000, 1050, false, 0, {Values(0, 6)}}, {1060, 1100, false, 0, {Values(6, 5)}},
          {1300, 1290, true, 0, {{}}}, {1310, 1360, false, 0, {Values(31, 6)}},
          {1370, 1400, false, 0, {Values(37, 4)}}},
         {"There is a problem for time 1300 in file {r0f0} (line \"1300 200\", time=1300, lastTime=1100)"}, 1},
        {"a period that ends at the first sample of a recording still gets that sample",
         {{r1000to1100}}, {TimePeriod(1000, 1000)}, 50,
         {{1000, 1000, false, 0, {{0}}}}, {}},
        {"a block length of two sample distances gives blocks of three samples",
         {{Ramp(1000, 10, 7)}}, {TimePeriod(1000, 1060)}, 20,
         {{1000, 1020, false, 0, {Values(0, 3)}}, {1030, 1050, false, 0, {Values(3, 3)}},
          {1060, 1060, false, 0, {{6}}}},
         {}},
        // Without the skip the block would start at 0 and be filled up with 0.0 from there.
        {"a feature file that starts before or after its recording skips the recording",
         {{r1000to1100, "0 5\n"}, {Ramp(1300, 10, 6), Ramp(1320, 10, 4)}, {Ramp(1500, 10, 6), Ramp(1500, 10, 6)}},
         {TimePeriod(0, 5000)}, 50,
         {{1500, 1550, false, 2, Same(2, Values(0, 6))}},
         {"The time stamps of file {r0f1} do not meet those of its recording: it starts at 0, the recording at 1000 - "
          "skipping the recording!",
          "The time stamps of file {r1f1} do not meet those of its recording: it starts at 1320, the recording at "
          "1300 - skipping the recording!"}},
        // Time stamps that go back send the next block before the one just read; reading
        // goes on at the next time stamp after the block, not once for every second.
        {"time stamps that go back: on at the next time stamp, one warning for the recording",
         {{"100000 1\n114400 2\n114400 3\n50000 4\n128800 5\n128800 6\n60000 7\n143200 8\n"}},
         {TimePeriod(0, 1000000)}, 86400,
         {{100000, 114400, false, 0, {{1, 2}}}, {128800, 128800, false, 0, {{5}}},
          {143200, 143200, false, 0, {{8}}}},
         {"There is a problem for time 114400 in file {r0f0} (line \"114400 3\", time=114400, lastTime=114400)",
          "The time stamps of the recording of file {r0f0} do not advance - reading goes on at time 128800!",
          "There is a problem for time 128800 in file {r0f0} (line \"128800 6\", time=128800, lastTime=128800)"}},
        // Going on with a good line whose time went back would start the block before its
        // recording and fill it up with 0.0 from there.
        {"after a problem a feature's block ends, also when the next good line goes back",
         {{Ramp(1000, 10, 11), "1000 200\n500 3\n510 4\n"}}, {TimePeriod(0, 5000)}, 50,
         {{1000, 1000, false, 0, {{0}, {0.0}}}, {1010, 1000, false, 0, {{}, {}}}},
         {"There is a problem for time 1000 in file {r0f1} (line \"1000 200\", time=1000, lastTime=0)",
          "The time stamps of the recording of file {r0f0} do not advance - reading goes on at time 1010!",
          "There is a problem for time 510 in file {r0f1} (the file ends, time=510, lastTime=510)"}},
        {"a time stamp beyond 0 ... 2^40 s is a problem value at the nearest time that can be",
         {{"1000 0\n1010 1\n-9223372036854775808 2\n1030 3\n1040 4\n"}}, {TimePeriod(1000, 1040)}, 50,
         {{1000, 1010, false, 0, {Values(0, 2)}}, {1030, 1040, false, 0, {Values(3, 2)}}},
         {"Found a problem in file {r0f0}!",
          "There is a problem for time 0 in file {r0f0} (line \"-9223372036854775808 2\", time=0, lastTime=1010)"}},
    };

    // Each case builds its own data source with one layout per file of its first recording, so
    // every recording of a case needs that many feature files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSourceInProject source(0.0, 100.0, Features(static_cast<int>(c.recordings[0].size())), c.maximumBlockLength);
        vec<vec<std::string> > files = WriteRecordings(c.recordings);
        vec<TimePeriod> periods(c.periods.begin(), c.periods.end());
        CapturedLog log;
        DataReader reader(files, periods, 0);
        EXPECT_EQ(ReadAll(reader), c.blocks);
        std::vector<std::string> warnings;
        // Warnings are written with {r<r>f<f>} keys, which are replaced here by the scratch paths
        // before the comparison.
        for (const std::string& w : c.warnings) warnings.push_back(WithPaths(w, files));
        EXPECT_EQ(Warnings(log.Err()), warnings);
        int periodStarts = 0;
        // p moves one character past each match, so the same line is never counted twice.
        for (std::string::size_type p = 0; (p = log.Out().find(" Init. Start of period\n", p)) != std::string::npos; ++p)
            ++periodStarts;
        EXPECT_EQ(periodStarts, c.periodStarts);
    }
}

TEST_F(DataReaderTest, ColumnsBeforeTheValueArePassedOver) {
    DataSourceInProject source(0.0, 100.0, {{".ft", "F", 2}}, 100);
    vec<vec<std::string> > files = WriteRecordings({{"1000 7.5 -3 42\n1010 1e3 8 43 junk\n1020 1 44\n1030 1 2 45\n"}});
    vec<TimePeriod> periods{TimePeriod(1000, 1030)};
    CapturedLog log;
    DataReader reader(files, periods, 0);
    const std::vector<Block> expected = {{1000, 1010, false, 0, {{42, 43}}}, {1030, 1030, false, 0, {{45}}}};
    EXPECT_EQ(ReadAll(reader), expected);
    EXPECT_EQ(Warnings(log.Err()),
              (std::vector<std::string>{
                  WithPaths("Found a problem in file {r0f0}!", files),
                  WithPaths("There is a problem for time 1020 in file {r0f0} (line \"1020 1 44\", time=1020, lastTime=1010)",
                            files)}));
}

// With no recordings, ReadNextBlock returns false at once. The last block still has file number -1
// and one empty column per feature.
TEST_F(DataReaderTest, WithoutRecordingsThereIsNoBlock) {
    DataSourceInProject source(0.0, 100.0, Features(2), 50);
    vec<vec<std::string> > files;
    vec<TimePeriod> periods{TimePeriod(1000, 2000)};
    DataReader reader(files, periods, 0);
    EXPECT_FALSE(reader.ReadNextBlock());
    EXPECT_EQ(reader.GetLastBlock().fileNr, -1);
    EXPECT_EQ(reader.GetLastBlock().data.size(), 2u);
}

// Each fault in a file ends the run with an error, so every case runs the reader in a child
// process and checks the error text.
TEST_F(DataReaderTest, FaultsInTheFilesEndTheRun) {
    struct Case {
        std::vector<std::string> features;  // file texts; nullptr-like "-" for a missing file
        const char* message;
        time_t maximumBlockLength = 100;
    };
    const Case cases[] = {
        {{"1000 0\n1010 1\n1022 2\n1032 3\n", "1000 0\n1010 1\n1020 2\n1030 3\n"},
         "The sample distance in file {r0f0} is not constant!"},
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "1000 0\n1010 1\n   \n1030 3\n"},
         "Found an empty line! Line 3 of the file {r0f1} holds only blanks, tabs or a carriage return where a time "
         "stamp belongs"},
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "1000 0\n\n1010 1\n\r\n1030 3\n"},
         "Found an empty line! Line 4 of the file {r0f1} holds only blanks, tabs or a carriage return where a time "
         "stamp belongs"},
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "time value\n1000 0\n1010 1\n1020 2\n1030 3\n"},
         "Found an empty line! Line 1 of the file {r0f1} holds text where a time stamp belongs: \"time value\""},
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "1000 0\n1010 1\n\nsensor off\r\n1030 3\n"},
         "Found an empty line! Line 4 of the file {r0f1} holds text where a time stamp belongs: \"sensor off\""},
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "-"}, "Error opening file {r0f1}"},
        // A crossing between two blocks is never found.
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "1000 0\n1010 1\n1020 2\n1030 3\n"},
         "The setting \"maximumBlockLength\" in project.xml gives 19 seconds, shorter than two sample distances of the "
         "file {r0f0}, whose samples lie 10 seconds apart: it must be at least 20 seconds!",
         19},
        // A number runs on into text, the value or the time stamp.
        {{"1000 0\n1010 1\n1020 2\n1030 3\n", "1000 0\n\n1010 1,5\n1020 2\n1030 3\n"},
         "Feature file {r0f1}, line 3: \"1,5\" is not a number (numbers are written with a decimal point \".\" and "
         "end at a blank, a tab or the line end)!"},
        {{"1000 0\n1010.5 1\n1020 2\n1030 3\n", "1000 0\n1010 1\n1020 2\n1030 3\n"},
         "Feature file {r0f0}, line 2: \"1010.5\" is not a number (numbers are written with a decimal point \".\" and "
         "end at a blank, a tab or the line end)!"},
    };
    for (const Case& c : cases) {
        DataSourceInProject source(0.0, 100.0, Features(2), c.maximumBlockLength);
        vec<vec<std::string> > files = WriteRecordings({c.features});
        // The "-" case removes the file just written, so opening it fails.
        if (c.features[1] == "-") std::remove(files[0][1].c_str());
        vec<TimePeriod> periods{TimePeriod(1000, 1030)};
        // All blocks are read inside the child, so a fault that ends the run shows up only in the
        // child's result.
        const ChildResult r = RunInChild([&] {
            DataReader reader(files, periods, 0);
            while (reader.ReadNextBlock()) {
            }
        });
        ExpectError(r, WithPaths(c.message, files));
    }
}

// Checks AreBlocksConnected with a maximum gap of 25. The blocks connect when their sample
// distances match and the current start lies within the sample distance plus the gap of the
// previous end, in either direction: 10 + 25 = 35 seconds here.
TEST_F(DataReaderTest, ConnectedBlocks) {
    DataSourceInProject source(0.0, 100.0, Features(1), 50, 25);
    vec<vec<std::string> > files;
    // This reader has no files; it is only needed to call AreBlocksConnected.
    vec<TimePeriod> periods{TimePeriod(0, 1)};
    DataReader reader(files, periods, 0);
    struct Case {
        time_t previousEnd, previousSampleDistance, currentStart, currentSampleDistance;
        bool connected;
    };
    const Case cases[] = {
        {1000, 10, 1010, 10, true},   // the next sample
        {1000, 10, 1035, 10, true},   // a gap of exactly the sample distance + maximumGap
        {1000, 10, 1036, 10, false},  // one second more
        {1000, 10, 965, 10, true},    // the distance counts without its sign
        {1000, 10, 964, 10, false},
        {1000, 10, 1010, 20, false},  // different sample distances
        {-1, 10, 0, 10, false},       // a block without values before
    };
    for (const Case& c : cases) {
        // Only the end, start and sample distance are set; every other field keeps its default.
        DataBlock previous, current;
        previous.endTime = c.previousEnd;
        previous.sampleDistance = c.previousSampleDistance;
        current.startTime = c.currentStart;
        current.sampleDistance = c.currentSampleDistance;
        EXPECT_EQ(reader.AreBlocksConnected(previous, current), c.connected) << c.previousEnd << " " << c.currentStart;
    }
}

// The reading rules as written: every block opens each file of the recording and
// reads it from its top through string streams. The reader keeps its files open
// and goes on from their positions instead; both must give the same blocks.
class ReadingFromTheTop {
public:
    // Keeps references to the reader's recordings and to the periods, which must outlive this
    // object. periods must not be empty, because the first search starts at the first period's
    // start.
    ReadingFromTheTop(const vec<FeatureFile>& recordings, const vec<TimePeriod>& periods)
        : m_recordings(recordings), m_periods(periods), m_next(periods[0].startTime) {}

    // Tries again after each skipped recording until a block is read or nothing is left.
    bool Next(Block& block) {
        for (;;) {
            switch (Attempt(block)) {
                case Outcome::Read: return true;
                case Outcome::NoData: return false;
                case Outcome::Skipped: break;
            }
        }
    }

private:
    // Read means the block was filled; NoData means no period or recording is left; Skipped means
    // the recording was dropped and m_next was moved past its end.
    enum class Outcome { Read, NoData, Skipped };

    // Does what one ReadNextBlock should do. It finds the block start from m_next, the periods and
    // the recordings, reads each feature file from its top up to the block, and then reads samples
    // until the block end, a problem value or the file end. Finally it sets m_next to where the
    // next block starts.
    Outcome Attempt(Block& block) {
        const DataSource& ds = project.dataSources[0];
        // This value lies one below minValue, so a value that cannot be read falls outside the
        // range and counts as a problem value.
        const double invalid = ds.minValue - 1;
        const int periodCount = static_cast<int>(m_periods.size());
        const int fileCount = static_cast<int>(m_recordings.size());
        // minStart is the earliest time the block may start. Periods that end before m_next are
        // passed over before the search begins.
        time_t minStart = m_next;
        while (m_period < periodCount && m_periods[m_period].endTime < m_next) ++m_period;
        bool startOfPeriod = false;
        for (;;) {
            while (m_period < periodCount && m_periods[m_period].endTime < minStart) ++m_period;
            if (m_period >= periodCount) return Outcome::NoData;
            const TimePeriod& p = m_periods[m_period];
            // Only a jump forward to a later period's start marks a period start. The first block
            // starts exactly at m_next, which is the first period's start, so it is not marked.
            if (minStart < p.startTime) {
                minStart = p.startTime;
                startOfPeriod = true;
            }
            while (m_file < fileCount && m_recordings[m_file].period.endTime < minStart) ++m_file;
            if (m_file >= fileCount) return Outcome::NoData;
            const TimePeriod& r = m_recordings[m_file].period;
            minStart = std::max({minStart, p.startTime, r.startTime});
            if (p.startTime <= minStart && minStart <= p.endTime && r.startTime <= minStart && minStart <= r.endTime)
                break;
        }
        const FeatureFile& rec = m_recordings[m_file];
        const time_t sd = rec.sampleDistance;
        // Worked example: with minStart 1000, a length of 50 and a period ending at 1035, maxEnd
        // is 1035. Samples are read while the last time is below maxEnd, so 1040 is the last
        // sample taken.
        time_t maxEnd = std::min({minStart + project.maximumBlockLength, rec.period.endTime, m_periods[m_period].endTime});
        block = Block{minStart, 0, startOfPeriod, m_file, {}};
        // -1 means that no feature has yet set where the next block starts.
        m_next = -1;
        bool stop = false;
        for (std::size_t f = 0; f < ds.featureSet.size(); ++f) {
            block.columns.emplace_back();
            std::ifstream is(rec.filenames[f]);
            const int before = ds.featureSet[f].getColumnsBefore();
            // time starts at the recording's start, so a block at the recording's start reads no
            // lines before it, and its first line is then checked against that start.
            time_t time = rec.period.startTime, lastTime = 0;
            double value = invalid;
            bool inHand = false, noLine = false;
            // Reads the lines before the block. The last line read stays in hand as the block's
            // first sample, and lastTime holds the time of the line before it, so the step into
            // the block can be checked.
            while (is && time < minStart) {
                const time_t remembered = time;
                time = 0;
                const bool read = ReadLine(is, before, time, value, invalid);
                lastTime = remembered;
                inHand = true;
                // At the file end, time goes back to the last time read, and the feature gets no
                // samples for this block.
                if (!read) {
                    noLine = true;
                    time = remembered;
                }
            }
            int newlines = 0;
            // The first pass uses the line in hand, or reads one; later passes read while the last
            // time is below maxEnd. The block therefore takes the first sample at or past maxEnd.
            for (bool first = true; !noLine && (first || (is && time < maxEnd)); first = false) {
                if (!(first && inHand) && !ReadLine(is, before, time, value, invalid) && first) {
                    noLine = true;
                    break;
                }
                // A file read from its top must start where its recording starts.
                if (first && !inHand && time != rec.period.startTime) {
                    m_next = rec.period.endTime + 1;
                    return Outcome::Skipped;
                }
                // Each feature sets the block start again at its own first sample, so the last
                // feature's first sample is the one that stays.
                if (newlines == 0) block.start = time;
                // A repeated time stamp or a value outside minValue..maxValue ends the block at
                // the last good time, or at minStart if nothing was read. The rest of the file is
                // then searched for the next good sample, which gives m_next.
                if (time == lastTime || value < ds.minValue || value > ds.maxValue) {
                    maxEnd = lastTime > 0 ? lastTime : minStart;
                    time = 0;
                    bool found = false;
                    while (is) {
                        // Setting time to 0 makes the first pass read a new line instead of
                        // checking the problem line. m_next takes the latest good time over all
                        // features. For example, if feature 0 is good again at 1030 and feature 1
                        // at 1060, the next block starts at 1060.
                        if (time != 0 && ds.minValue <= value && value <= ds.maxValue) {
                            m_next = m_next == -1 ? time : std::max(m_next, time);
                            found = true;
                            break;
                        }
                        ReadLine(is, before, time, value, invalid);
                    }
                    // With no good sample left in the file, the next block starts after this
                    // recording.
                    if (!found) m_next = rec.period.endTime + 1;
                    stop = true;
                    break;
                } else {
                    // Inside the block, a step may be at most one second longer than the sample
                    // distance; the first step is compared only with itself.
                    EXPECT_LE(time - lastTime, newlines > 0 ? sd + 1 : time - lastTime);
                    block.columns.back().push_back(value);
                    ++newlines;
                    lastTime = time;
                }
            }
            // A feature file that ends before or inside its block ends the block at the last time
            // read and sends reading on to the next recording.
            if (noLine) {
                maxEnd = lastTime > 0 ? lastTime : minStart;
                m_next = rec.period.endTime + 1;
                stop = true;
            }
        }
        if (stop) {
            // When a feature has stopped, every column is cut, or filled with 0.0, to the samples
            // from the block start to maxEnd. For example, start 1300 and maxEnd 1290 with a
            // distance of 10 give (1290 - 1300) / 10 + 1 = 0 samples: an empty block.
            const long long minSize = std::max(0LL, static_cast<long long>((maxEnd - block.start) / sd + 1));
            for (auto& c : block.columns) c.resize(static_cast<std::size_t>(minSize), 0.0);
        }
        // The end follows from the first column's length: start + (samples - 1) × sample distance.
        // An empty column gives start - distance, such as 1290 for a start of 1300.
        block.end = block.start + (static_cast<time_t>(block.columns[0].size()) - 1) * sd;
        // Without a problem, the next block starts one second after this block's end, and the
        // search then moves on to the next sample.
        if (m_next == -1) m_next = block.end + 1;
        // An m_next that is not past minStart means the time stamps went back. Reading would
        // repeat the same block, so it goes on at the first feature's next time stamp after the
        // block. For example, a block from 100000 to 114400 whose next good line is at 50000 goes
        // on at 128800.
        if (m_next <= minStart) {
            // On at the first feature's next time stamp after the block.
            const time_t after = std::max(minStart, block.end);
            time_t next = rec.period.endTime + 1;
            std::ifstream is(rec.filenames[0]);
            for (std::string line; std::getline(is, line);) {
                time_t t;
                if (std::istringstream(line) >> t && t > after) next = std::min(next, t);
            }
            m_next = next;
        }
        return Outcome::Read;
    }

    // Reads the next non-empty line into time and, after passing over the given columns, into
    // value. A value that is missing or cannot be read becomes defaultValue. The function returns
    // false only at the end of the stream.
    static bool ReadLine(std::istream& is, int before, time_t& time, double& value, double defaultValue) {
        std::string line;
        do {
            if (!std::getline(is, line)) return false;
        } while (line.empty());
        std::istringstream ls(line);
        // Every generated line starts with a time stamp, so this expectation holds for the random
        // files.
        EXPECT_TRUE(static_cast<bool>(ls >> time)) << line;
        double ignored;
        bool ok = true;
        for (int i = 0; i < before && ok; ++i) ok = static_cast<bool>(ls >> ignored);
        if (ok) ok = static_cast<bool>(ls >> value);
        if (!ok) value = defaultValue;
        return true;
    }

    const vec<FeatureFile>& m_recordings;
    const vec<TimePeriod>& m_periods;
    // The indexes of the current period and recording only ever move forward.
    int m_period = 0;
    int m_file = 0;
    // The earliest start of the next block; it is -1 only while a block is being read.
    time_t m_next;
};

// Compares the reader with the reference over 300 rounds of random recordings with three features.
// The rounds include bad and unreadable values, repeated and late time stamps, blank lines,
// shifted or short feature files, and up to three periods. The fixed seed makes every round
// repeatable.
TEST_F(DataReaderTest, GoingOnFromTheFilePositionsReadsWhatReadingFromTheTopReads) {
    std::mt19937 random(20240611);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const time_t blockLengths[] = {20, 25, 50, 95, 400};
        std::vector<FeatureLayout> features = Features(3);
        // Feature 1 gets one column before its value in about half of the rounds; the generated
        // lines then fill that column with 1.5.
        features[1].columnsBefore = static_cast<int>(random() % 2);
        DataSourceInProject source(0.0, 100.0, features, blockLengths[random() % 5]);

        std::vector<std::vector<std::string> > texts;
        time_t start = 1000;
        time_t last = start;
        const int recordingCount = 1 + static_cast<int>(random() % 3);
        for (int r = 0; r < recordingCount; ++r) {
            texts.emplace_back();
            const int lines = 3 + static_cast<int>(random() % 40);
            for (int f = 0; f < 3; ++f) {
                std::string text;
                // The files of the other features may start earlier or later, or be shorter.
                time_t t = start + (f > 0 && chance(15) ? 10 * (static_cast<int>(random() % 9) - 4) : 0);
                const int count = f > 0 && chance(15) ? 1 + static_cast<int>(random() % lines) : lines;
                for (int k = 0; k < count; ++k) {
                    // The first step is always 10 s. Each later step has a 5% chance of being 0 (a
                    // repeated time stamp); otherwise it has a 5% chance of being 11 s, and is 10
                    // s in all other cases.
                    if (k > 0) t += k == 1 ? 10 : (chance(5) ? 0 : chance(5) ? 11 : 10);
                    std::string value = std::to_string(random() % 101);
                    // The later draws override the earlier ones: 150 and -5 fall outside 0..100,
                    // and x cannot be read.
                    if (chance(4)) value = "150";
                    if (chance(3)) value = "-5";
                    if (chance(3)) value = "x";
                    text += std::to_string(t) + (features[f].columnsBefore ? " 1.5 " : " ") + value;
                    // The last line has no newline in about 30% of the files, and a blank line may
                    // follow any line.
                    if (k + 1 < count || chance(70)) text += "\n";
                    if (chance(5)) text += "\n";
                    last = std::max(last, t);
                }
                texts.back().push_back(text);
            }
            // The next recording starts 50 to 240 seconds after the latest time stamp so far.
            start = last + 50 + 10 * static_cast<time_t>(random() % 20);
        }
        vec<TimePeriod> periods;
        // Up to three periods, the first starting between 900 and 1190, each up to 495 s long,
        // with gaps of 1 to 204 s between them. If none starts before the last time stamp, one
        // period covers everything.
        for (time_t p = 900 + 10 * static_cast<time_t>(random() % 30); p < last && periods.size() < 3;) {
            const time_t end = p + 5 * static_cast<time_t>(random() % 100);
            periods.push_back(TimePeriod(p, end));
            p = end + 1 + 7 * static_cast<time_t>(random() % 30);
        }
        if (periods.empty()) periods.push_back(TimePeriod(900, last));

        vec<vec<std::string> > files = WriteRecordings(texts);
        CapturedLog log;
        DataReader reader(files, periods, 0);
        // The reference uses the reader's own list of recordings, so both start from the same
        // recording bounds and sample distances.
        ReadingFromTheTop reference(reader.m_featureFiles.m_featureFiles, periods);
        Block expected;
        for (int n = 0; n < 400; ++n) {
            const bool more = reference.Next(expected);
            // Both must first agree on whether a block follows, and then on its contents. On a
            // mismatch, the captured warnings are printed.
            ASSERT_EQ(reader.ReadNextBlock(), more) << "block " << n;
            if (!more) break;
            ASSERT_EQ(Summary(reader.GetCurrentBlock()), expected) << "block " << n << "\n" << log.Err();
        }
    }
}

}  // namespace
