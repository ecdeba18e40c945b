// Reading back the result text files that the optimizers write, field by field,
// to compare them with values worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

using ResultRecord = std::vector<std::string>;

// The lines of a text, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whitespace-separated fields of every line of a result text file.
inline std::vector<ResultRecord> ResultRecords(const std::string& path) {
    std::vector<ResultRecord> out;
    std::istringstream lines(ScratchDir::Read(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        ResultRecord r;
        for (std::string w; fields >> w;) r.push_back(w);
        out.push_back(r);
    }
    return out;
}

// One record of a FPR-constrained result file; `times` holds the four alarm lists
// of a "Times" file, and is left empty for the file without them.
struct ExpectedRecord {
    long SPH, SOP;
    double FPRmax;
    int usedSeizures;
    long interIctalTime;
    std::string feature;
    double threshold;
    int corrects, incorrects;
    double FPR, sensitivity;
    std::vector<std::string> times = {};
};

inline void ExpectRecord(const ResultRecord& r, const ExpectedRecord& e, const std::string& where) {
    ASSERT_EQ(r.size(), e.times.empty() ? 11u : 15u) << where;
    EXPECT_EQ(std::stol(r[0]), e.SPH) << where;
    EXPECT_EQ(std::stol(r[1]), e.SOP) << where;
    EXPECT_DOUBLE_EQ(std::stod(r[2]), e.FPRmax) << where;
    EXPECT_EQ(std::stoi(r[3]), e.usedSeizures) << where;
    EXPECT_EQ(std::stol(r[4]), e.interIctalTime) << where;
    EXPECT_EQ(r[5], e.feature) << where;
    EXPECT_DOUBLE_EQ(std::stod(r[6]), e.threshold) << where;
    EXPECT_EQ(std::stoi(r[7]), e.corrects) << where;
    EXPECT_EQ(std::stoi(r[8]), e.incorrects) << where;
    // The file holds 12 significant digits.
    EXPECT_NEAR(std::stod(r[9]), e.FPR, 1e-9) << where;
    EXPECT_DOUBLE_EQ(std::stod(r[10]), e.sensitivity) << where;
    if (!e.times.empty()) {
        EXPECT_EQ(ResultRecord(r.begin() + 11, r.end()), e.times) << where;
    }
}
