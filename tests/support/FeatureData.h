// Tools for the tests of feature files, the data reader, the smoother and the crossing
// search: a data source in the global project, feature-file text, data blocks, and the
// log of a call.
#pragma once

#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "input/DataBlock.h"
#include "support/ConfigFiles.h"

// Catches what the log writes to standard output and standard error while it lives.
class CapturedLog {
public:
    CapturedLog() : m_oldOut(std::cout.rdbuf(m_out.rdbuf())), m_oldErr(std::cerr.rdbuf(m_err.rdbuf())) {}
    ~CapturedLog() {
        std::cout.rdbuf(m_oldOut);
        std::cerr.rdbuf(m_oldErr);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string Out() const { return m_out.str(); }
    std::string Err() const { return m_err.str(); }
    // How often text occurs in standard error (warnings go there and to standard output).
    int CountInErr(const std::string& text) const {
        const std::string err = Err();
        int n = 0;
        for (std::string::size_type p = err.find(text); p != std::string::npos; p = err.find(text, p + 1)) ++n;
        return n;
    }

private:
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::streambuf* m_oldOut;
    std::streambuf* m_oldErr;
};

struct FeatureLayout {
    std::string extension;
    std::string abbreviation;
    int columnsBefore = 0;
};

// Makes the project's only data source one with these features and value range;
// the project is reset when the object goes.
class DataSourceInProject {
public:
    DataSourceInProject(double minValue, double maxValue, const std::vector<FeatureLayout>& features,
                        time_t maximumBlockLength = 0, time_t maximumGap = 0) {
        ResetProject();
        DataSource ds;
        ds.type = "TST";
        ds.name = "test source";
        ds.minValue = minValue;
        ds.maxValue = maxValue;
        for (const FeatureLayout& f : features) {
            Feature feature;
            feature.m_sFileExtension = f.extension;
            feature.m_sAbbreviation = f.abbreviation;
            feature.m_iColumnsBefore = f.columnsBefore;
            ds.featureSet.push_back(feature);
        }
        project.dataSources.push_back(ds);
        project.maximumBlockLength = maximumBlockLength;
        project.maximumGap = maximumGap;
    }
    ~DataSourceInProject() { ResetProject(); }
    DataSourceInProject(const DataSourceInProject&) = delete;
    DataSourceInProject& operator=(const DataSourceInProject&) = delete;
};

// Sample lines "time value", the k-th at start + k * step.
inline std::string Series(time_t start, time_t step, const std::vector<double>& values) {
    std::ostringstream os;
    for (std::size_t k = 0; k < values.size(); ++k) os << start + static_cast<time_t>(k) * step << ' ' << values[k] << '\n';
    return os.str();
}

// count values first, first + 1, ...
inline std::vector<double> Values(double first, int count) {
    std::vector<double> v;
    for (int k = 0; k < count; ++k) v.push_back(first + k);
    return v;
}

// count sample lines from start on, every step seconds, with the values first, first + 1, ...
inline std::string Ramp(time_t start, time_t step, int count, double first = 0) {
    return Series(start, step, Values(first, count));
}

// A block of one recording with a column per feature, the k-th sample at start + k * sd.
inline DataBlock MakeBlock(time_t start, time_t sd, const std::vector<std::vector<double> >& columns,
                           const std::string& name = "rec1", bool startOfPeriod = false) {
    DataBlock b;
    b.startTime = start;
    b.sampleDistance = sd;
    for (const auto& c : columns) {
        b.data.emplace_back(c.begin(), c.end());
        b.fileNames.push_back(name);
    }
    b.endTime = start + (static_cast<time_t>(columns[0].size()) - 1) * sd;
    b.startOfPeriod = startOfPeriod;
    b.fileNr = 3;
    return b;
}
