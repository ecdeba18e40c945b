// Broken configuration files must end a run with a message: never a crash, an
// abort or a hang. Each case runs the program on a copy of the example project
// with one of its files cut short or damaged; the seeds are fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/ChildProcess.h"
#include "support/ConfigFiles.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string Mutate(const std::string& text, std::mt19937& rng) {
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    static const std::string kChars = "<>/=\"&!?- \n\t%:.0123456789abcPeriodStartEnd";
    std::string s = text;
    switch (pick(3)) {
        case 0:  // cut short
            s.resize(pick(s.size()));
            break;
        case 1: {  // a few bytes gone
            const size_t at = pick(s.size());
            s.erase(at, 1 + pick(7));
            break;
        }
        case 2:  // a few bytes changed
            for (size_t k = 0, n = 1 + pick(4); k < n && !s.empty(); ++k)
                s[pick(s.size() - 1)] = kChars[pick(kChars.size() - 1)];
            break;
        default: {  // a line repeated
            const size_t start = s.rfind('\n', pick(s.size()));
            const size_t from = start == std::string::npos ? 0 : start + 1;
            const size_t end = s.find('\n', from);
            const std::string line = s.substr(from, end == std::string::npos ? std::string::npos : end - from + 1);
            s.insert(from, line);
        }
    }
    return s;
}

TEST(ConfigRobustness, DamagedExampleFilesEndTheRunWithAMessage) {
    ScratchDir dir;
    const fs::path copy = fs::path(dir.Path()) / "examples/demo";
    fs::create_directories(copy);
    for (const char* part : {"project.xml", "features.xml", "patients.xml", "info", "features"})
        fs::copy(fs::path(CALVORIN_SOURCE_DIR) / "examples/demo" / part, copy / part, fs::copy_options::recursive);

    const char* files[] = {"project.xml", "features.xml", "patients.xml", "info/pat1.seizures"};
    for (unsigned seed = 1; seed <= 160; ++seed) {
        std::mt19937 rng(seed);
        const std::string file = (copy / files[seed % 4]).string();
        const std::string original = ScratchDir::Read(file);
        const std::string damaged = Mutate(original, rng);
        ScratchDir::Write(file, damaged);

        const ChildResult r = RunProgram({CALVORIN_EXE, "examples/demo"}, dir.Path(), 60);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + files[seed % 4] + ":\n" + damaged);
        EXPECT_TRUE(r.exited) << "signal " << r.status << "\n" << r.err;
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
        if (r.status == 1) {
            EXPECT_NE(r.err.find(" ERROR: "), std::string::npos) << r.out << r.err;
        }
        EXPECT_EQ(r.out.find("Forbidden access"), std::string::npos) << r.out;

        ScratchDir::Write(file, original);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
