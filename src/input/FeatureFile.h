// The recordings of one data source: for each, the files of all its features,
// the time span it covers and its sample distance, worked out from the file of
// its first feature.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "base/Period.h"
#include "base/helpers/svector.h"

struct FeatureFile {
    vec<std::string> filenames;  // full path per feature, in the order of the featureSet
    TimePeriod period;           // first and last time stamp of the first feature's file
    time_t sampleDistance = 0;
};

// The number of the line of a file that starts at byte `at`, counted from 1; only for
// a message, so the file is read again up to there.
std::uint64_t LineNumberAt(const std::string& path, std::uint64_t at);

// Ends the run for a line of a feature file in which a number runs on into text
// (featureline::LineStatus::Glued): the line starts at byte lineStart of the file.
[[noreturn]] void RefuseGluedNumber(const std::string& path, std::uint64_t lineStart, std::string_view line,
                                    int before);

class FeatureFiles {
public:
    // filenames[recording][feature]: full paths, recordings sorted by their first file.
    FeatureFiles(vec<vec<std::string> > filenames, int source);
    virtual ~FeatureFiles() = default;

    vec<FeatureFile> m_featureFiles;
    int m_iSource;
};
