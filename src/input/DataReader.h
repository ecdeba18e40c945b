// Delivers the feature data of one data source of one patient block by block:
// each block holds the samples of every feature from one recording inside one
// period to use, and ends early where a feature file shows a problem value.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "input/DataBlock.h"
#include "input/FeatureFile.h"
#include "base/Period.h"
#include "base/helpers/LineReader.h"
#include "base/helpers/svector.h"

// One feature file of the recording being read. It stays open from block to
// block, and remembers enough of the lines read so far that the next block can
// go on from its position and still find the same first line, the same time
// before it and the same values as a reading from the top of the file would.
struct FeatureStream {
    LineReader file;
    bool good = false;              // false once a read has failed: the end of the file
    long lines = 0;                 // lines read since the top of the file
    time_t lastLineTime = 0;        // the line read last (when lines >= 1) ...
    double lastLineValue = 0.0;
    time_t previousLineTime = 0;    // ... the one before it (when lines >= 2) ...
    time_t maxEarlierTime = 0;      // ... and the largest time before the last line (when lines >= 2)
    std::uint64_t warnedUpTo = 0;   // lines ending before this offset were read (and reported) before a rewind
    std::uint64_t lastLineAt = 0;   // where the line read last starts, for the problem warning
};

class DataReader {
public:
    // featureFilenames[recording][feature]: full paths; periods: the patient's periods to use.
    DataReader(vec<vec<std::string> >& featureFilenames, vec<TimePeriod>& periods, int source);
    virtual ~DataReader() = default;

    // Moves the current block into the last block and reads the next one; false when no data remain.
    bool ReadNextBlock();
    DataBlock& GetCurrentBlock() { return m_currentDataBlock; }
    DataBlock& GetLastBlock() { return m_lastDataBlock; }
    // Whether current continues previous without a gap worth a new complete period.
    bool AreBlocksConnected(DataBlock& previous, DataBlock& current);
    // Reads the next non-empty line; false at the end of the file, leaving time and value alone.
    bool ReadLine(FeatureStream& stream, std::string& filename, int before, time_t& time, double& value,
                  double defaultValue);

    int m_iSource;
    int m_iCurrentPeriod;
    int m_iCurrentFile;
    FeatureFiles m_featureFiles;
    time_t m_nextStartTime;
    DataBlock m_currentDataBlock;
    DataBlock m_lastDataBlock;
    vec<TimePeriod> m_periodsToUse;

private:
    enum class BlockRead { Read, NoData, RecordingSkipped };
    BlockRead ReadBlock();
    // ReadLine for a line that is not of the plain kind: t and v are the line's time and value.
    [[gnu::noinline]] bool ReadGeneralLine(FeatureStream& stream, std::string& filename, int before, time_t& t,
                                           double& v, double defaultValue);
    // The block loop's steady state for buffered lines of the plain kind: appends each
    // to column while it is a good sample right after the one before and the block goes
    // on, as the loop does, and leaves every other line to the loop. time and value are
    // the last sample appended; returns how many were.
    int AppendPlainLines(FeatureStream& stream, vec<double>& column, time_t maxEndTime, double minValue,
                         double maxValue, time_t sampleDistance, time_t& time, double& value);
    void OpenRecording(int file);
    void Rewind(FeatureStream& stream);
    bool SkipTo(FeatureStream& stream, std::string& filename, int before, double invalid, time_t minStartTime,
                time_t recordingStart, time_t& time, time_t& lastTime, double& value);
    // The problem is the line the stream read last, or the end of the file when the
    // read behind it failed.
    void WarnProblem(time_t time, const std::string& fileName, const FeatureStream& stream, time_t lastTime);

    vec<FeatureStream> m_streams;  // one per feature, for recording m_iOpenFile
    int m_iOpenFile = -1;
    int m_iNotAdvancingWarned = -1;  // the recording whose time stamps were last found not to advance
};
