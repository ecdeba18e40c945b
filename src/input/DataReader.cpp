#include "input/DataReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "base/TimeBounds.h"
#include "base/helpers.h"
#include "base/helpers/FeatureLine.h"

namespace {

// A crossing counts only when the sample before it, its own and stayAboveBelowTime
// samples after it lie in one block, and a block holds the samples from its start up to
// the first at or after its start plus maximumBlockLength. A hold time that cannot fit
// leaves every feature of the data source without a crossing: results that read like
// a quiet patient. Said once per data source, by the first recording it holds for.
void WarnOfHoldTimeBeyondBlocks(int source, time_t sampleDistance, const std::string& file) {
    static std::vector<bool> warned;
    const DataSource& dataSource = project.dataSources[source];
    const long long hold = std::max<long long>(0, dataSource.stayAboveBelowTime);
    const long long samples = (project.maximumBlockLength + sampleDistance - 1) / sampleDistance + 1;
    if (hold + 2 <= samples) return;
    if (warned.size() < project.dataSources.size()) warned.resize(project.dataSources.size());
    if (warned[source]) return;
    warned[source] = true;
    analyzeLog.warning("The setting \"stayAboveBelowTime\" in " + project.projectFile + " of the data source \"" +
                       dataSource.name + "\" gives " + std::to_string(hold) + " samples, but a block holds at most " +
                       std::to_string(samples) + " samples of the file " + file + " (\"maximumBlockLength\" " +
                       std::to_string(project.maximumBlockLength) + " seconds, samples " +
                       std::to_string(sampleDistance) + " seconds apart): a crossing needs the sample before it and " +
                       std::to_string(hold) + " after it in one block, so no threshold can be crossed!");
}

// The file's name without its folder and without the feature's file extension.
std::string ShortName(const std::string& path, const std::string& extension) {
    const std::string::size_type slash = path.rfind('/');
    return replace(slash == std::string::npos ? path : path.substr(slash + 1), extension, "");
}

// The earliest time stamp of the file later than `after`, or `otherwise` when it has none.
time_t NextTimeStampAfter(const std::string& path, time_t after, time_t otherwise) {
    LineReader file;
    if (!file.Open(path)) return otherwise;
    time_t next = otherwise;
    std::string_view line;
    for (bool top = true; file.Next(line); top = false) {
        if (top) line = WithoutByteOrderMark(line);
        const char* p = line.data();
        time_t t;
        if (featureline::ReadWholeNumber(p, p + line.size(), t) && IsTimeStamp(t) && t > after && t < next) next = t;
    }
    return next;
}

// What a stream remembers of the times of the lines read so far (see FeatureStream),
// after a line with time t.
inline void RememberLineTime(time_t t, long& lines, time_t& lastLineTime, time_t& previousLineTime,
                             time_t& maxEarlierTime) {
    if (lines >= 1) {
        maxEarlierTime = lines == 1 ? lastLineTime : std::max(maxEarlierTime, lastLineTime);
        previousLineTime = lastLineTime;
    }
    lastLineTime = t;
    ++lines;
}

}  // namespace

DataReader::DataReader(vec<vec<std::string> >& featureFilenames, vec<TimePeriod>& periods, int source)
    : m_iSource(source),
      m_iCurrentPeriod(0),
      m_iCurrentFile(0),
      m_featureFiles(featureFilenames, source),
      m_nextStartTime(0),
      m_periodsToUse(periods) {
    const std::size_t features = project.dataSources[source].featureSet.size();
    m_currentDataBlock.data.resize(features);
    m_lastDataBlock.data.resize(features);
    m_currentDataBlock.source = m_iSource;
    m_lastDataBlock.fileNr = -1;
    if (!m_periodsToUse.empty()) m_nextStartTime = m_periodsToUse[0].startTime;
    m_streams.resize(features);
}

bool DataReader::ReadLine(FeatureStream& stream, std::string& filename, int before, time_t& time, double& value,
                          double defaultValue) {
    if (!stream.good) return false;
    time_t t = 0;
    double v = 0.0;
    // Almost every line is the plain kind, read straight from the buffer: whatever it
    // does not take (its end not yet read, a time no recording has) goes the general way.
    const std::string_view buffered = stream.file.Buffered();
    const char* const lineFeed =
        before == 0 ? featureline::ReadPlainLine(buffered.data(), buffered.data() + buffered.size(), t, v) : nullptr;
    if (lineFeed != nullptr && IsTimeStamp(t)) {
        stream.lastLineAt = stream.file.Position();
        stream.file.Consume(static_cast<std::size_t>(lineFeed - buffered.data()) + 1);
    } else if (!ReadGeneralLine(stream, filename, before, t, v, defaultValue))
        return false;
    time = t;
    value = v;

    RememberLineTime(t, stream.lines, stream.lastLineTime, stream.previousLineTime, stream.maxEarlierTime);
    stream.lastLineValue = v;
    return true;
}

bool DataReader::ReadGeneralLine(FeatureStream& stream, std::string& filename, int before, time_t& t, double& v,
                                 double defaultValue) {
    std::string_view line;
    std::uint64_t at;
    do {
        at = stream.file.Position();
        if (!stream.file.Next(line)) {
            stream.good = false;
            return false;
        }
        // The fast path never takes the first line when it starts with a byte order mark.
        if (at == 0) line = WithoutByteOrderMark(line);
    } while (line.empty());
    stream.lastLineAt = at;

    featureline::LineStatus status = featureline::ReadFeatureLine(line, before, t, v);
    if ((status == featureline::LineStatus::Ok || status == featureline::LineStatus::BadColumns) && !IsTimeStamp(t)) {
        // No recording has such a time: a problem value on its line, at the nearest time
        // one can have, so that the sums of the block arithmetic stay in range.
        t = std::clamp<time_t>(t, 0, kLatestTimeStamp);
        status = featureline::LineStatus::BadColumns;
    }
    switch (status) {
        case featureline::LineStatus::Glued:
            RefuseGluedNumber(filename, at, line, before);
        case featureline::LineStatus::NoTime:
            // A line of text, often a header or a note pasted in: say where it stands.
            analyzeLog.error("Found an empty line! Line " + std::to_string(LineNumberAt(filename, at)) +
                             " of the file " + filename +
                             (trim(std::string(line)).empty()
                                  ? " holds only blanks, tabs or a carriage return where a time stamp belongs"
                                  : " holds text where a time stamp belongs: \"" + ShownLine(line) + "\""));
        case featureline::LineStatus::BadColumns:
            // Once per line: after a rewind the lines read before are not reported again.
            if (stream.file.Position() > stream.warnedUpTo)
                analyzeLog.warning("Found a problem in file " + filename + "!");
            v = defaultValue;
            break;
        case featureline::LineStatus::Ok:
            break;
    }
    return true;
}

int DataReader::AppendPlainLines(FeatureStream& stream, vec<double>& column, time_t maxEndTime, double minValue,
                                  double maxValue, time_t sampleDistance, time_t& time, double& value) {
    if (!stream.good) return 0;
    const std::string_view buffered = stream.file.Buffered();
    const char* p = buffered.data();
    const char* const end = p + buffered.size();
    // What the stream remembers, kept in registers while the run lasts.
    long lines = stream.lines;
    time_t lastLineTime = stream.lastLineTime;
    time_t previousLineTime = stream.previousLineTime;
    time_t maxEarlierTime = stream.maxEarlierTime;
    time_t last = time;
    double lastValue = value;
    const char* lastLine = p;
    int appended = 0;
    while (last < maxEndTime) {
        time_t t;
        double v;
        const char* const lineFeed = featureline::ReadPlainLine(p, end, t, v);
        if (lineFeed == nullptr || !IsTimeStamp(t) || t == last || !(v >= minValue && v <= maxValue) ||
            t - last > sampleDistance + 1)
            break;
        column.push_back(v);
        RememberLineTime(t, lines, lastLineTime, previousLineTime, maxEarlierTime);
        last = t;
        lastValue = v;
        lastLine = p;
        p = lineFeed + 1;
        ++appended;
    }
    if (appended == 0) return 0;
    stream.lastLineAt = stream.file.Position() + static_cast<std::uint64_t>(lastLine - buffered.data());
    stream.file.Consume(static_cast<std::size_t>(p - buffered.data()));
    stream.lines = lines;
    stream.lastLineTime = lastLineTime;
    stream.lastLineValue = lastValue;
    stream.previousLineTime = previousLineTime;
    stream.maxEarlierTime = maxEarlierTime;
    time = last;
    value = lastValue;
    return appended;
}

void DataReader::OpenRecording(int file) {
    for (FeatureStream& s : m_streams) {
        s.file.Close();  // keeps its buffer for the next recording
        s.good = false;
        s.lines = 0;
        s.warnedUpTo = 0;
    }
    m_iOpenFile = file;
}

void DataReader::Rewind(FeatureStream& stream) {
    stream.warnedUpTo = std::max(stream.warnedUpTo, stream.file.Position());
    stream.file.Rewind();
    stream.good = true;
    stream.lines = 0;
}

// Finds the first line of the file at or after minStartTime, as a reading from
// the top would: lastTime becomes the time of the line before it (the start of
// the recording when it is the first line). Goes on from the stream's position
// when every line read so far lies before minStartTime; otherwise the line may
// be one read before, and the file is read again from its top.
bool DataReader::SkipTo(FeatureStream& stream, std::string& filename, int before, double invalid,
                        time_t minStartTime, time_t recordingStart, time_t& time, time_t& lastTime, double& value) {
    if (stream.lines >= 2 && stream.maxEarlierTime >= minStartTime) Rewind(stream);
    if (stream.lines >= 1 && stream.lastLineTime >= minStartTime) {
        // As right after reading that line: a read behind it may still be tried (and fail).
        stream.good = true;
        time = stream.lastLineTime;
        value = stream.lastLineValue;
        lastTime = stream.lines == 1 ? recordingStart : stream.previousLineTime;
        return true;
    }
    for (;;) {
        const time_t remembered = stream.lines == 0 ? recordingStart : stream.lastLineTime;
        const bool read = ReadLine(stream, filename, before, time, value, invalid);
        lastTime = remembered;
        if (!read) {
            time = remembered;
            value = stream.lines == 0 ? invalid : stream.lastLineValue;
            return false;
        }
        if (time >= minStartTime) return true;
    }
}

void DataReader::WarnProblem(time_t time, const std::string& fileName, const FeatureStream& stream,
                             time_t lastTime) {
    std::string what = "the file ends";
    if (stream.good) {
        // One byte more than is shown tells a long line from one that fits.
        const std::string line = stream.file.LineAt(stream.lastLineAt, kByteOrderMark.size() + kShownLineLength + 1);
        what = "line \"" + ShownLine(stream.lastLineAt == 0 ? WithoutByteOrderMark(line) : line) + "\"";
    }
    analyzeLog.warning("There is a problem for time " + std::to_string(time) + " in file " + fileName + " (" + what +
                       ", time=" + std::to_string(time) + ", lastTime=" + std::to_string(lastTime) + ")");
}

bool DataReader::ReadNextBlock() {
    DataBlock& block = m_currentDataBlock;
    // The current block keeps its header and gets the last block's emptied columns.
    if (block.startTime > 0) m_lastDataBlock.TakeOver(block);
    block.startOfPeriod = false;
    for (;;) {
        switch (ReadBlock()) {
            case BlockRead::Read: return true;
            case BlockRead::NoData: return false;
            case BlockRead::RecordingSkipped:
                for (vec<double>& column : block.data) column.clear();
                break;
        }
    }
}

DataReader::BlockRead DataReader::ReadBlock() {
    const DataSource& dataSource = project.dataSources[m_iSource];
    const double minValue = dataSource.minValue;
    const double maxValue = dataSource.maxValue;
    // Marks a line whose value cannot be read: it must fail the range test, also where
    // minValue - 1 rounds back to minValue.
    const double invalid = minValue - 1 < minValue ? minValue - 1 : -std::numeric_limits<double>::infinity();
    time_t minStartTime = m_nextStartTime;
    DataBlock& block = m_currentDataBlock;
    const int periodCount = static_cast<int>(m_periodsToUse.size());
    const int fileCount = static_cast<int>(m_featureFiles.m_featureFiles.size());

    // Where to read: a time inside both the current period and the current recording.
    for (;;) {
        while (m_iCurrentPeriod < periodCount && m_periodsToUse[m_iCurrentPeriod].endTime < minStartTime)
            ++m_iCurrentPeriod;
        if (m_iCurrentPeriod >= periodCount) {
            OpenRecording(-1);
            return BlockRead::NoData;
        }
        const TimePeriod& period = m_periodsToUse[m_iCurrentPeriod];
        if (minStartTime < period.startTime) {
            minStartTime = period.startTime;
            block.startOfPeriod = true;
            analyzeLog.log("Start of period");
        }
        while (m_iCurrentFile < fileCount && m_featureFiles.m_featureFiles[m_iCurrentFile].period.endTime < minStartTime)
            ++m_iCurrentFile;
        if (m_iCurrentFile >= fileCount) {
            OpenRecording(-1);
            return BlockRead::NoData;
        }
        const TimePeriod& recording = m_featureFiles.m_featureFiles[m_iCurrentFile].period;
        minStartTime = std::max({minStartTime, period.startTime, recording.startTime});
        if (IsInPeriod(minStartTime, period) && IsInPeriod(minStartTime, recording)) break;
    }

    const FeatureFile& recording = m_featureFiles.m_featureFiles[m_iCurrentFile];
    const TimePeriod& period = m_periodsToUse[m_iCurrentPeriod];
    const time_t sampleDistance = recording.sampleDistance;
    // A time stamp or period time plus a duration of at most 100 years (see TimeBounds.h).
    time_t maxEndTime =
        std::min({minStartTime + project.maximumBlockLength, recording.period.endTime, period.endTime});

    block.sampleDistance = sampleDistance;
    block.fileNames.clear();
    block.source = m_iSource;
    block.fileNr = m_iCurrentFile;
    // Each feature's first line sets the start; this one stays only when no feature has a line.
    block.startTime = minStartTime;
    m_nextStartTime = -1;
    bool stop = false;
    if (m_iOpenFile != m_iCurrentFile) {
        // A crossing between two blocks is never found, and a block ends with the first
        // sample at or after its start plus the maximum block length: shorter than two
        // sample distances, blocks would find hardly any crossing.
        if (project.maximumBlockLength < 2 * sampleDistance)
            analyzeLog.error("The setting \"maximumBlockLength\" in " + project.projectFile + " gives " +
                             std::to_string(project.maximumBlockLength) +
                             " seconds, shorter than two sample distances of the file " + recording.filenames[0] +
                             ", whose samples lie " + std::to_string(sampleDistance) +
                             " seconds apart: it must be at least " + std::to_string(2 * sampleDistance) + " seconds!");
        WarnOfHoldTimeBeyondBlocks(m_iSource, sampleDistance, recording.filenames[0]);
        OpenRecording(m_iCurrentFile);
    }

    for (std::size_t f = 0; f < dataSource.featureSet.size(); ++f) {
        const Feature& feature = dataSource.featureSet[f];
        std::string fileName = recording.filenames[f];
        FeatureStream& stream = m_streams[f];
        if (!stream.file.IsOpen()) {
            stream.good = stream.file.Open(fileName);
            stream.lines = 0;
        }
        block.fileNames.push_back(ShortName(fileName, feature.getFileExtension()));
        if (!stream.file.IsOpen()) analyzeLog.error("Error opening file " + fileName + LookedUpFrom(fileName));

        vec<double>& column = block.data[f];
        const int before = feature.getColumnsBefore();
        time_t time = recording.period.startTime;
        time_t lastTime = 0;
        double value = invalid;
        bool lineInHand = false;
        bool noLine = false;
        const bool atTop = time >= minStartTime;
        if (!atTop) {
            lineInHand = SkipTo(stream, fileName, before, invalid, minStartTime, recording.period.startTime, time,
                                lastTime, value);
            noLine = !lineInHand;
        } else if (stream.lines > 0) {
            Rewind(stream);  // the block starts at the top of the file
        }

        int newlines = 0;
        bool first = true;
        while (!noLine && (first || (stream.good && time < maxEndTime))) {
            if (!first && before == 0) {
                const int appended = AppendPlainLines(stream, column, maxEndTime, minValue, maxValue, sampleDistance, time, value);
                if (appended > 0) {
                    newlines += appended;
                    lastTime = time;
                    continue;
                }
            }
            if (!lineInHand) {
                // At least one line per feature, so that a block whose end is its start still
                // holds that sample and the reader moves on.
                if (!ReadLine(stream, fileName, before, time, value, invalid) && first) {
                    time = lastTime;
                    noLine = true;
                    break;
                }
                if (first && atTop && time != recording.period.startTime) {
                    // The first feature's file set the recording's times. A file that starts
                    // elsewhere would move the block's start to it, and the block would be
                    // filled up with made-up values from there.
                    analyzeLog.warning("The time stamps of file " + fileName + " do not meet those of its recording: it starts at " +
                                       std::to_string(time) + ", the recording at " +
                                       std::to_string(recording.period.startTime) + " - skipping the recording!");
                    m_nextStartTime = recording.period.endTime + 1;
                    return BlockRead::RecordingSkipped;
                }
            }
            lineInHand = false;
            first = false;

            if (newlines == 0) block.startTime = time;
            // Written so that a value that is not a number fails it too.
            if (time == lastTime || !(value >= minValue && value <= maxValue)) {
                WarnProblem(time, fileName, stream, lastTime);
                maxEndTime = lastTime > 0 ? lastTime : minStartTime;  // shared: later features stop there too
                time = 0;
                bool found = false;
                while (stream.good) {
                    if (time != 0 && minValue <= value && value <= maxValue) {
                        m_nextStartTime = m_nextStartTime == -1 ? time : std::max(m_nextStartTime, time);
                        found = true;
                        break;
                    }
                    ReadLine(stream, fileName, before, time, value, invalid);
                }
                if (!found) m_nextStartTime = recording.period.endTime + 1;
                stop = true;
                // The good line lies past the new end, unless the time stamps went back: it
                // belongs to the next block either way, never to this one (from before its start).
                break;
            } else {
                if (newlines > 0 && time - lastTime > sampleDistance + 1)
                    analyzeLog.error("The sample distance in file " + fileName + " is not constant!");
                column.push_back(value);
                ++newlines;
                lastTime = time;
            }
        }

        if (noLine) {
            // No line for this block: like a file that ends before the block end, a problem
            // at its last time; the reader goes on with the next recording.
            WarnProblem(time, fileName, stream, lastTime);
            maxEndTime = lastTime > 0 ? lastTime : minStartTime;
            m_nextStartTime = recording.period.endTime + 1;
            stop = true;
        }
    }

    if (stop) {
        // Every feature's first line lies at or after minStartTime, and a problem only ever
        // moves maxEndTime back: no column grows beyond the stretch the block covers.
        long long minSize = (maxEndTime - block.startTime) / sampleDistance + 1;
        if (minSize < 0) minSize = 0;  // the cut lies before the block's start: nothing remains
        for (vec<double>& column : block.data) column.resize(static_cast<std::size_t>(minSize), 0.0);
    }
    const time_t firstColumnSize = block.data.empty() ? 0 : static_cast<time_t>(block.data[0].size());
    block.endTime = block.startTime + (firstColumnSize - 1) * sampleDistance;
    if (m_nextStartTime == -1) m_nextStartTime = block.endTime + 1;
    if (m_nextStartTime <= minStartTime) {
        // Only files whose time stamps go back, or files of one recording that disagree on
        // their times, get here; without this the same block would be read again and again.
        // Going on one second later would read the same lines once for every second up to
        // the next time stamp.
        m_nextStartTime = NextTimeStampAfter(recording.filenames[0], std::max(minStartTime, block.endTime),
                                             recording.period.endTime + 1);
        if (m_iNotAdvancingWarned != m_iCurrentFile) {
            m_iNotAdvancingWarned = m_iCurrentFile;
            analyzeLog.warning("The time stamps of the recording of file " + recording.filenames[0] +
                               " do not advance - reading goes on at time " + std::to_string(m_nextStartTime) + "!");
        }
    }

    analyzeLog.log("Did read file " + std::to_string(block.fileNr + 1) + " of " + std::to_string(fileCount), false);
    analyzeLog.directLog(", start: " + Int32Text(block.startTime) +
                         ", length: " + Int32Text(sampleDistance + block.endTime - block.startTime) + "\n");
    return BlockRead::Read;
}

bool DataReader::AreBlocksConnected(DataBlock& previous, DataBlock& current) {
    if (previous.endTime < 0) return false;
    if (previous.sampleDistance != current.sampleDistance) return false;
    time_t distance = current.startTime - previous.endTime;
    if (distance < 0) distance = -distance;
    // Block times are time stamps, and the gap a duration (see TimeBounds.h).
    return distance <= previous.sampleDistance + project.maximumGap;
}
