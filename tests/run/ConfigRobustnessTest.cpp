// Broken configuration files must end a run with a message: never a crash, an
// abort or a hang. Each case runs the program on a copy of the example project
// with one of its files cut short or damaged; the seeds are fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

const char* const kFiles[] = {"project.xml", "features.xml", "patients.xml", "info/pat1.seizures"};
constexpr unsigned kFileCount = std::size(kFiles);
constexpr unsigned kSeeds = 160;
constexpr unsigned kSeedsPerBatch = 40;

// Seed s damages kFiles[s % 4]; the seeds of one file are run in batches, so that
// the batches can run side by side.
struct Batch {
    unsigned file;
    unsigned firstSeed, lastSeed;
};

std::vector<Batch> Batches() {
    std::vector<Batch> batches;
    for (unsigned first = 1; first <= kSeeds; first += kSeedsPerBatch)
        for (unsigned file = 0; file < kFileCount; ++file)
            batches.push_back({file, first, std::min(first + kSeedsPerBatch - 1, kSeeds)});
    return batches;
}

std::string BatchName(const ::testing::TestParamInfo<Batch>& info) {
    std::string name = kFiles[info.param.file];
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_seeds_" + std::to_string(info.param.firstSeed) + "_to_" + std::to_string(info.param.lastSeed);
}

class ConfigRobustness : public ::testing::TestWithParam<Batch> {};

TEST_P(ConfigRobustness, DamagedExampleFileEndsTheRunWithAMessage) {
    const Batch& batch = GetParam();
    ScratchDir dir;
    const fs::path copy = fs::path(dir.Path()) / "examples/demo";
    fs::create_directories(copy);
    for (const char* part : {"project.xml", "features.xml", "patients.xml", "info", "features"})
        fs::copy(fs::path(CALVORIN_SOURCE_DIR) / "examples/demo" / part, copy / part, fs::copy_options::recursive);

    const std::string file = (copy / kFiles[batch.file]).string();
    const std::string original = ScratchDir::Read(file);
    for (unsigned seed = batch.firstSeed; seed <= batch.lastSeed; ++seed) {
        if (seed % kFileCount != batch.file) continue;
        std::mt19937 rng(seed);
        const std::string damaged = Mutate(original, rng);
        ScratchDir::Write(file, damaged);

        const ChildResult r = RunProgram({CALVORIN_EXE, "examples/demo"}, dir.Path(), 60);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + kFiles[batch.file] + ":\n" + damaged);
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

INSTANTIATE_TEST_SUITE_P(Seeds, ConfigRobustness, ::testing::ValuesIn(Batches()), BatchName);

}  // namespace
