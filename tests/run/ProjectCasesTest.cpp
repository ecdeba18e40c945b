// Whole runs of calvorin on the project folders below tests/projects: each case is
// run on a copy of its folder, and what it wrote is compared with the folder's
// "expected" files (tests/projects/README.md describes the form).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScratchDir.h"
#include "support/TimeZone.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(CALVORIN_SOURCE_DIR) / "tests/projects";
const char* const kResults = "results";
// Files of "expected" that describe the run instead of standing for a result file.
const std::set<std::string> kRunFiles = {"exit-status", "stdout", "stderr"};
// A file of the case folder that names the time zone of its run.
const char* const kZoneFile = "TZ";
// Git keeps no empty folder: an expected one holds this file, which stands for the folder.
const char* const kFolderMark = ".gitkeep";

// The case folders, as CMake found them when it configured the build.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    std::istringstream list(CALVORIN_PROJECT_CASES);
    for (std::string name; list >> name;) names.push_back(name);
    return names;
}

// Every file and folder below root, as paths relative to it.
std::set<std::string> Entries(const fs::path& root) {
    std::set<std::string> entries;
    if (!fs::exists(root)) return entries;
    for (const auto& e : fs::recursive_directory_iterator(root))
        entries.insert(e.path().lexically_relative(root).generic_string());
    return entries;
}

std::string Trimmed(const std::string& text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The log starts its lines with the local time of writing ("dd/mm/yyyy/hh:mm:ss "),
// which no case can foresee.
std::string WithoutTimes(const std::string& text) {
    static const std::regex time(R"(\d\d/\d\d/\d{4}/\d\d:\d\d:\d\d )");
    std::string result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool timed = line.size() >= 20 && std::regex_match(line.begin(), line.begin() + 20, time);
        result += (timed ? line.substr(20) : line) + (lines.eof() ? "" : "\n");
    }
    return result;
}

std::string Shown(const std::string& line) {
    std::string shown = "\"";
    for (char c : line) shown += c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return shown + "\"";
}

// Empty when the texts are equal, else where they first part, by line.
std::string FirstDifference(const std::string& expected, const std::string& written) {
    if (expected == written) return "";
    std::istringstream e(expected), w(written);
    std::string el, wl;
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(e, el));
        const bool moreWritten = static_cast<bool>(std::getline(w, wl));
        const std::string at = "line " + std::to_string(line) + ":";
        if (!moreExpected) return at + "\n  expected: (end of text)\n  written:  " + Shown(wl);
        if (!moreWritten) return at + "\n  expected: " + Shown(el) + "\n  written:  (end of text)";
        if (el != wl) return at + "\n  expected: " + Shown(el) + "\n  written:  " + Shown(wl);
        if (e.eof() != w.eof()) return at + " the same text, but only one of the two ends the line";
    }
}

class ProjectCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ProjectCase, WritesWhatItsFolderExpects) {
    const fs::path source = kCases / GetParam();
    const fs::path expected = source / "expected";
    ASSERT_TRUE(fs::exists(expected / "exit-status")) << "every case names its exit status in " << expected;

    // The program takes relative paths from its working directory: it runs in the copy.
    ScratchDir copy;
    for (const auto& e : fs::directory_iterator(source))
        if (e.path().filename() != "expected")
            fs::copy(e.path(), fs::path(copy.Dir()) / e.path().filename(), fs::copy_options::recursive);
    const std::set<std::string> inputs = Entries(copy.Path());

    // Local times are read and written in UTC unless the case names its own zone.
    const fs::path zone = source / kZoneFile;
    SetZone(fs::exists(zone) ? Trimmed(ScratchDir::Read(zone)).c_str() : "UTC");
    const ChildResult r = RunProgram({CALVORIN_EXE, "."}, copy.Path());
    ASSERT_TRUE(r.exited) << "ended by signal " << r.status << "\n" << r.out << r.err;
    EXPECT_EQ(r.status, std::stoi(ScratchDir::Read(expected / "exit-status"))) << r.out << r.err;

    // Standard error must be empty where the case names nothing for it; standard
    // output is compared only where the case names it.
    const std::string err = FirstDifference(ScratchDir::Read(expected / "stderr"), WithoutTimes(r.err));
    if (!err.empty()) ADD_FAILURE() << "standard error, " << err;
    if (fs::exists(expected / "stdout")) {
        const std::string out = FirstDifference(ScratchDir::Read(expected / "stdout"), WithoutTimes(r.out));
        if (!out.empty()) ADD_FAILURE() << "standard output, " << out;
    }

    // What the run must have written: every expected file and folder below the
    // results path, and the folders on the way to them.
    std::set<std::string> toWrite;
    for (const std::string& entry : Entries(expected)) {
        if (kRunFiles.count(entry)) continue;
        fs::path path = fs::path(kResults) / entry;
        if (path.filename() == kFolderMark) path = path.parent_path();
        for (; !path.empty(); path = path.parent_path()) toWrite.insert(path.generic_string());
    }
    const std::set<std::string> after = Entries(copy.Path());
    for (const std::string& entry : after)
        if (!inputs.count(entry) && !toWrite.count(entry)) ADD_FAILURE() << "written, but not expected: " << entry;
    for (const std::string& entry : toWrite) {
        if (!after.count(entry)) {
            ADD_FAILURE() << "expected, but not written: " << entry;
            continue;
        }
        const fs::path expectedFile = expected / fs::path(entry).lexically_relative(kResults);
        const std::string written = copy.File(entry);
        if (fs::is_directory(expectedFile)) {
            EXPECT_TRUE(fs::is_directory(written)) << "expected a folder, but written a file: " << entry;
            continue;
        }
        const std::string d = FirstDifference(ScratchDir::Read(expectedFile), ScratchDir::Read(written));
        if (!d.empty()) ADD_FAILURE() << entry << ", " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Folder, ProjectCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
