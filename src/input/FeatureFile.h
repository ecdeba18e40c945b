// The recordings of one data source: for each, the files of all its features,
// the time span it covers and its sample distance, worked out from the file of
// its first feature.
#pragma once

#include <ctime>
#include <string>

#include "base/Period.h"
#include "base/helpers/svector.h"

struct FeatureFile {
    vec<std::string> filenames;  // full path per feature, in the order of the featureSet
    TimePeriod period;           // first and last time stamp of the first feature's file
    time_t sampleDistance = 0;
};

class FeatureFiles {
public:
    // filenames[recording][feature]: full paths, recordings sorted by their first file.
    FeatureFiles(vec<vec<std::string> > filenames, int source);
    virtual ~FeatureFiles() = default;

    vec<FeatureFile> m_featureFiles;
    int m_iSource;
};
