/*
 * Runs the program without a project path and with two paths; each run must exit with status 1 and
 * print exactly one time-stamped Init error line, the same on standard output and standard error.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/ChildProcess.h"

namespace {

const std::string kTime = R"(\d\d/\d\d/\d\d\d\d/\d\d:\d\d:\d\d)";

TEST(Main, NeedsExactlyOneArgument) {
    for (const auto& args : {std::vector<std::string>{CALVORIN_EXE},
                             std::vector<std::string>{CALVORIN_EXE, "a", "b"}}) {
        auto r = RunProgram(args);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        const std::string line = kTime + " Init. ERROR: Please specify the project path as first parameter!\n";
        EXPECT_TRUE(std::regex_match(r.out, std::regex(line))) << r.out;
        EXPECT_TRUE(std::regex_match(r.err, std::regex(line))) << r.err;
    }
}

}  // namespace
