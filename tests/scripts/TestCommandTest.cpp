// The test command's verdict over both passes, and the demo's build without the test
// packages.
#include <gtest/gtest.h>

#include <string>

#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// The script's arguments are pairs of a label and a JUnit XML file, in the order the passes are
// reported.
ChildResult Verdict(const std::vector<std::string>& labelsAndFiles) {
    std::vector<std::string> args = {"/bin/bash", std::string(CALVORIN_SOURCE_DIR) + "/scripts/test-verdict.sh"};
    args.insert(args.end(), labelsAndFiles.begin(), labelsAndFiles.end());
    return RunProgram(args);
}

// The tests attribute stays 9 whatever cases are passed in. The expected counts below follow the
// testcase elements instead: three passed cases give "3 passed", not 9.
std::string Suite(const std::string& testcases) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"(empty)\"\n\ttests=\"9\"\n\t>\n" +
           testcases + "</testsuite>";
}

// A case with status "run", no failure element and only RUN and OK lines counts as passed.
std::string Passed(const std::string& name) {
    return "\t<testcase name=\"" + name + "\" classname=\"" + name +
           "\" time=\"0.01\" status=\"run\">\n\t\t<system-out>[ RUN      ] " + name + "\n[       OK ] " + name +
           " (0 ms)\n</system-out>\n\t</testcase>\n";
}

// As ctest writes a GoogleTest test that called GTEST_SKIP() << "needs <a> limit".
const char* const kGTestSkip =
    "\t<testcase name=\"Huge.Count\" classname=\"Huge.Count\" time=\"0.01\" status=\"notrun\">\n"
    "\t\t<skipped message=\"SKIP_REGULAR_EXPRESSION_MATCHED\"/>\n"
    "\t\t<system-out>Running main() from ./googletest/src/gtest_main.cc\n"
    "Note: Google Test filter = Huge.Count\n"
    "[ RUN      ] Huge.Count\n"
    "/src/tests/mex/salvek_test.cpp:180: Skipped\n"
    "needs &lt;a&gt; limit\n"
    "\n"
    "[  SKIPPED ] Huge.Count (0 ms)\n"
    "</system-out>\n"
    "\t</testcase>\n";

// The failure message is empty, so the verdict names only the test, under its build's label.
const char* const kFailed =
    "\t<testcase name=\"Reader.Fails\" classname=\"Reader.Fails\" time=\"0.02\" status=\"fail\">\n"
    "\t\t<failure message=\"\"/>\n"
    "\t\t<system-out>Expected equality\n</system-out>\n"
    "\t</testcase>\n";

// A test that ended with its SKIP_RETURN_CODE after saying why.
const char* const kReturnCodeSkip =
    "\t<testcase name=\"mex_octave\" classname=\"mex_octave\" time=\"0\" status=\"notrun\">\n"
    "\t\t<skipped message=\"SKIP_RETURN_CODE=77\"/>\n"
    "\t\t<system-out>Octave not installed\n</system-out>\n"
    "\t</testcase>\n";

TEST(TestVerdict, CountsBothPassesAndSaysWhyATestWasSkipped) {
    ScratchDir dir;
    ScratchDir::Write(dir.File("normal.xml"), Suite(Passed("A.One") + kGTestSkip + Passed("A.Two")));
    ScratchDir::Write(dir.File("asan.xml"), Suite(Passed("A.One") + kFailed + kReturnCodeSkip));

    const ChildResult r = Verdict({"normal build", dir.File("normal.xml"), "sanitizer build", dir.File("asan.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "Skipped in the normal build: Huge.Count: needs <a> limit\n"
              "Failed in the sanitizer build: Reader.Fails\n"
              "Skipped in the sanitizer build: mex_octave: Octave not installed\n"
              "3 passed, 1 failed, 2 skipped\n");
}

// With no skipped case the summary leaves the skipped count out, and the exit status is 0.
TEST(TestVerdict, EndsWithTheCountsAloneWhenAllPassed) {
    ScratchDir dir;
    ScratchDir::Write(dir.File("normal.xml"), Suite(Passed("A.One") + Passed("A.Two")));
    ScratchDir::Write(dir.File("asan.xml"), Suite(Passed("A.One")));

    const ChildResult r = Verdict({"normal build", dir.File("normal.xml"), "sanitizer build", dir.File("asan.xml")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 passed, 0 failed\n");
}

// A missing file is reported by name and still gives 1 passed from the other pass. A single pass
// whose suite holds no case fails even with 0 failed.
TEST(TestVerdict, APassWithoutResultsOrWithoutAPassedTestFails) {
    ScratchDir dir;
    ScratchDir::Write(dir.File("normal.xml"), Suite(Passed("A.One")));
    ScratchDir::Write(dir.File("empty.xml"), Suite(""));

    ChildResult r = Verdict({"normal build", dir.File("normal.xml"), "sanitizer build", dir.File("none.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "No test results from the sanitizer build: " + dir.File("none.xml") +
                         " is missing.\n1 passed, 0 failed\n");

    r = Verdict({"normal build", dir.File("empty.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0 passed, 0 failed\n");
}

// The demo installs only the compiler, CMake and libxml++: configuring the program
// must not look for GoogleTest or Google Benchmark.
TEST(DemoBuild, ConfiguresWithoutTheTestPackages) {
    ScratchDir dir;
    // With the two CMAKE_DISABLE_FIND_PACKAGE flags set, any find_package call for GTest or
    // benchmark finds nothing. Configuring therefore succeeds only if the OFF options keep the
    // build from asking for them.
    const ChildResult r = RunProgram({CALVORIN_CMAKE, "-S", CALVORIN_SOURCE_DIR, "-B", dir.File("build"),
                                      "-DCMAKE_BUILD_TYPE=Release", "-DCALVORIN_TESTS=OFF", "-DCALVORIN_BENCH=OFF",
                                      "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                      "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"},
                                     "", 120);
    // Only the exit status is checked; both output streams are shown when it fails.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
