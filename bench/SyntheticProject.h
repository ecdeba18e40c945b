// A synthetic project of a chosen size, written deterministically: the same options
// give the same files byte for byte. One patient ("1") with one data source ("SIM")
// of several features; recordings of a fixed length with short gaps between them;
// seizures at seeded random times, each announced by a slow rise of every feature.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "input/DataReader.h"
#include "input/MedianSmoother.h"
#include "config/Patient.h"

struct SyntheticProjectOptions {
    std::string dir;               // the project folder; created when missing
    int features = 4;
    int days = 90;
    time_t sampleDistance = 1;     // seconds
    int seizures = 20;
    int hoursPerRecording = 24;
    time_t gapBetweenRecordings = 600;
    time_t start = 1262304000;     // 01/01/2010 00:00:00 UTC
    std::uint64_t seed = 1;
    time_t smootherWindow = 60;    // seconds, written into project.xml
    bool writeFiles = true;        // false: only work out the names and times of what would be written
};

struct SyntheticProject {
    std::string featureFolder;                         // the patient's feature files
    std::vector<std::vector<std::string> > recordings; // [recording][feature] full paths
    std::vector<std::string> extensions;               // per feature
    time_t firstTime = 0;
    time_t lastTime = 0;
    std::vector<time_t> seizureOnsets;
    std::uint64_t bytes = 0;                           // of all feature files
};

namespace synthetic {

// splitmix64: fixed arithmetic, so that every platform writes the same numbers.
inline std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
inline double Uniform(std::uint64_t& state) { return static_cast<double>(Next(state) >> 11) * 0x1.0p-53; }

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace synthetic

// The settings of project.xml that a benchmark may choose for its own run.
struct SyntheticProjectSettings {
    time_t maximumGap = 0;
    time_t smootherWindow = 60;    // seconds
    std::string SPHs = "1m 5m";
    std::string SOPs = "10m:10m:30m";
    std::string thresholds = "50:5:80";
};

// Writes dir/project.xml: an "OnlineOptimizing" run over the data source "SIM" in
// dir/features/sim, results and info beside it.
inline void WriteSyntheticProjectFile(const std::string& dir, const SyntheticProjectSettings& s) {
    synthetic::WriteText(
        dir + "/project.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Project type=\"OnlineOptimizing\" timeBeforeSeizure=\"-1\" timeAfterSeizure=\"30m\" maximumGap=\"" +
            std::to_string(s.maximumGap) + "\" maximumBlockLength=\"1h\" saveExhaustiveResults=\"0\" saveBreakthroughs=\"0\">\n"
            "  <ResultsPath>" + dir + "/results</ResultsPath>\n"
            "  <InfoPath>" + dir + "/info</InfoPath>\n"
            "  <FPRmaxs>0.15 0.3</FPRmaxs>\n"
            "  <SOPs>" + s.SOPs + "</SOPs>\n"
            "  <SPHs>" + s.SPHs + "</SPHs>\n"
            "  <DataSources>\n"
            "    <DataSource type=\"SIM\" name=\"Synthetic\">\n"
            "      <FilesPath>" + dir + "/features/sim</FilesPath>\n"
            "      <Thresholds direction=\"up\" stayAboveBelowTime=\"0\">" + s.thresholds + "</Thresholds>\n"
            "    </DataSource>\n"
            "  </DataSources>\n"
            "  <DataProcessors>\n"
            "    <DataProcessor name=\"MedianSmoother\">\n"
            "      <Parameter name=\"windowLength\">" + std::to_string(s.smootherWindow) + "</Parameter>\n"
            "      <Parameter name=\"writeToFile\">false</Parameter>\n"
            "    </DataProcessor>\n"
            "  </DataProcessors>\n"
            "</Project>\n");
}

inline SyntheticProject WriteSyntheticProject(const SyntheticProjectOptions& o) {
    namespace fs = std::filesystem;
    if (o.features < 1 || o.days < 1 || o.sampleDistance < 1 || o.sampleDistance > 14400 || o.hoursPerRecording < 1)
        throw std::invalid_argument("features, days and hours per recording must be positive, the sample distance 1 to 14400 s");
    const std::string dir = fs::absolute(o.dir).string();
    SyntheticProject p;
    p.featureFolder = dir + "/features/sim/pat1/";
    if (o.writeFiles) {
        fs::create_directories(p.featureFolder);
        fs::create_directories(dir + "/results");
        fs::create_directories(dir + "/info");
    }

    const time_t span = static_cast<time_t>(o.days) * 86400;
    p.firstTime = o.start;
    std::uint64_t rng = o.seed;
    for (int s = 0; s < o.seizures; ++s)
        p.seizureOnsets.push_back(o.start + 3600 + static_cast<time_t>(synthetic::Uniform(rng) * static_cast<double>(span - 7200)));
    std::sort(p.seizureOnsets.begin(), p.seizureOnsets.end());
    for (int f = 0; f < o.features; ++f) p.extensions.push_back(".f" + std::to_string(f + 1));

    // Recordings of hoursPerRecording hours, the last one cut at the end of the span.
    const time_t recordingLength = static_cast<time_t>(o.hoursPerRecording) * 3600;
    std::vector<char> buffer(1 << 20);
    int r = 0;
    for (time_t recStart = o.start; recStart < o.start + span; recStart += recordingLength + o.gapBetweenRecordings, ++r) {
        const time_t recEnd = std::min(recStart + recordingLength, o.start + span);
        char name[32];
        std::snprintf(name, sizeof name, "rec%04d", r + 1);
        p.recordings.emplace_back();
        for (int f = 0; f < o.features; ++f) {
            const std::string path = p.featureFolder + name + p.extensions[f];
            p.recordings.back().push_back(path);
            if (!o.writeFiles) {
                std::error_code ec;
                p.bytes += fs::file_size(path, ec);
                p.lastTime = std::max(p.lastTime, recStart + (recEnd - 1 - recStart) / o.sampleDistance * o.sampleDistance);
                continue;
            }
            std::FILE* out = std::fopen(path.c_str(), "wb");
            if (out == nullptr) throw std::runtime_error("cannot write " + path);
            std::uint64_t noise = o.seed * 1000003 + static_cast<std::uint64_t>(r) * 131 + static_cast<std::uint64_t>(f);
            const double phase = 0.7 * f;
            std::size_t used = 0;
            std::size_t nextSeizure = 0;
            for (time_t t = recStart; t < recEnd; t += o.sampleDistance) {
                while (nextSeizure < p.seizureOnsets.size() && p.seizureOnsets[nextSeizure] + 120 < t) ++nextSeizure;
                double v = 40.0 + 10.0 * std::sin(6.283185307179586 * static_cast<double>(t % 86400) / 86400.0 + phase) +
                           10.0 * (synthetic::Uniform(noise) - 0.5);
                if (nextSeizure < p.seizureOnsets.size()) {
                    const time_t before = p.seizureOnsets[nextSeizure] - t;  // a rise over the half hour before
                    if (before <= 1800) v += 30.0 * (1800.0 - static_cast<double>(std::max<time_t>(before, 0))) / 1800.0;
                }
                v = std::min(99.5, std::max(0.5, v));
                if (buffer.size() - used < 64) {
                    std::fwrite(buffer.data(), 1, used, out);
                    used = 0;
                }
                char* c = buffer.data() + used;
                c = std::to_chars(c, c + 24, t).ptr;
                *c++ = '\t';
                // Six significant digits, the way the program writes its own smoothed series.
                c = std::to_chars(c, c + 24, v, std::chars_format::general, 6).ptr;
                *c++ = '\n';
                p.bytes += static_cast<std::uint64_t>(c - (buffer.data() + used));
                used = static_cast<std::size_t>(c - buffer.data());
                p.lastTime = std::max(p.lastTime, t);
            }
            std::fwrite(buffer.data(), 1, used, out);
            if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
        }
    }

    if (!o.writeFiles) return p;

    std::string features = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DataSources>\n"
                           "  <DataSource type=\"SIM\" minValue=\"0\" maxValue=\"100\">\n";
    for (int f = 0; f < o.features; ++f)
        features += "    <Feature columnsBefore=\"0\">\n      <Abbreviation>feat" + std::to_string(f + 1) +
                    "</Abbreviation>\n      <FileExtension>" + p.extensions[f] + "</FileExtension>\n    </Feature>\n";
    features += "  </DataSource>\n</DataSources>\n";
    synthetic::WriteText(dir + "/features.xml", features);

    WriteSyntheticProjectFile(dir, {2 * o.sampleDistance, o.smootherWindow});

    std::string seizures;
    for (time_t onset : p.seizureOnsets)
        seizures += "        <Period>\n          <Start>" + std::to_string(onset) + "</Start>\n          <End>" +
                    std::to_string(onset + 120) + "</End>\n        </Period>\n";
    synthetic::WriteText(
        dir + "/patients.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Patients>\n  <Patient number=\"1\">\n"
        "    <Subfolder>pat%PatNr%</Subfolder>\n"
        "    <ResultsSubfolder>pat%PatNr%</ResultsSubfolder>\n"
        "    <FeatureFiles type=\"wildcard\">rec*%FeatureFileExtension%</FeatureFiles>\n"
        "    <RealSeizurePeriods>\n      <Periods format=\"timeStamps\">\n" + seizures +
            "      </Periods>\n    </RealSeizurePeriods>\n"
            "    <IncludePeriods>\n      <Periods format=\"timeStamps\">\n        <Period>\n          <Start>" +
            std::to_string(p.firstTime) + "</Start>\n          <End>" + std::to_string(p.lastTime) +
            "</End>\n        </Period>\n      </Periods>\n    </IncludePeriods>\n"
            "  </Patient>\n</Patients>\n");
    return p;
}

// The options that decide what WriteSyntheticProject writes, as one line.
inline std::string DescribeSyntheticProject(const SyntheticProjectOptions& o) {
    return std::to_string(o.features) + ' ' + std::to_string(o.days) + ' ' + std::to_string(o.sampleDistance) + ' ' +
           std::to_string(o.seizures) + ' ' + std::to_string(o.hoursPerRecording) + ' ' +
           std::to_string(o.gapBetweenRecordings) + ' ' + std::to_string(o.start) + ' ' + std::to_string(o.seed) + ' ' +
           std::to_string(o.smootherWindow) + " values-6g";
}

// Writes the project unless its folder already holds the one these options give (noted
// in the folder's ".options"); either way returns its names and times.
inline SyntheticProject PrepareSyntheticProject(SyntheticProjectOptions o) {
    const std::string stampFile = o.dir + "/.options";
    std::ifstream in(stampFile);
    std::string stamp;
    std::getline(in, stamp);
    if (stamp == DescribeSyntheticProject(o)) {
        o.writeFiles = false;
        return WriteSyntheticProject(o);
    }
    std::fprintf(stderr, "writing %d days of %d features to %s ...\n", o.days, o.features, o.dir.c_str());
    std::filesystem::remove(stampFile);
    SyntheticProject p = WriteSyntheticProject(o);
    std::ofstream(stampFile) << DescribeSyntheticProject(o) << '\n';
    return p;
}

// Makes the synthetic data source the project's only one, as the reader benchmarks
// read it (no XML involved).
inline void UseSyntheticDataSource(const SyntheticProject& p, time_t maximumGap) {
    DataSource ds;
    ds.type = "SIM";
    ds.minValue = 0;
    ds.maxValue = 100;
    for (const std::string& ext : p.extensions) {
        Feature f;
        f.m_sFileExtension = ext;
        f.m_sAbbreviation = ext.substr(1);
        ds.featureSet.push_back(f);
    }
    project.dataSources.clear();
    project.dataSources.push_back(ds);
    project.maximumBlockLength = 3600;
    project.maximumGap = maximumGap;
}

// The data loop's part of the work on the synthetic data source: blocks read,
// passed through a median smoother of windowInSeconds, emptied. Returns the
// number of smoothed values.
inline long long ReadAndSmooth(const SyntheticProject& p, time_t windowInSeconds) {
    vec<vec<std::string> > recordings;
    for (const auto& rec : p.recordings) recordings.push_back(vec<std::string>(rec.begin(), rec.end()));
    vec<TimePeriod> periods{TimePeriod(p.firstTime, p.lastTime)};
    DataReader reader(recordings, periods, 0);
    MedianSmoother smoother(windowInSeconds, false, ".med", "median");
    DataBlock output;
    long long values = 0;
    while (reader.ReadNextBlock()) {
        output.CopyInformationFrom(reader.m_currentDataBlock);
        smoother.ProcessDataBlock(Patient(), reader.m_currentDataBlock, reader.m_lastDataBlock, output, "");
        for (vec<double>& column : output.data) {
            values += static_cast<long long>(column.size());
            column.clear();
        }
    }
    return values;
}

// Reads every feature file once, so that timings start from a warm page cache.
inline void WarmCache(const SyntheticProject& p) {
    std::vector<char> buffer(1 << 20);
    for (const auto& recording : p.recordings)
        for (const std::string& path : recording) {
            std::ifstream in(path, std::ios::binary);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            }
        }
}
