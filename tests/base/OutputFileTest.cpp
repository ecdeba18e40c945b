#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/OutputFile.h"
#include "base/Period.h"
#include "support/ChildProcess.h"
#include "support/Periods.h"
#include "support/ScratchDir.h"

namespace {

TEST(ToFile, AppendsOrReplacesAndCreatesTheFile) {
    ScratchDir scratch;
    const std::string file = scratch.File("periods.txt");
    ToFile(ToPeriods({{1, 2}}), file, true);  // appending also creates
    EXPECT_EQ(ScratchDir::Read(file), "1\t2\n");
    ToFile(ToPeriods({{3, 4}, {5, 6}}), file, true);
    EXPECT_EQ(ScratchDir::Read(file), "1\t2\n3\t4\n5\t6\n");
    ToFile(ToPeriods({{7, 8}}), file, false);
    EXPECT_EQ(ScratchDir::Read(file), "7\t8\n");
    ToFile(vec<TimePeriod>(), file, false);
    EXPECT_EQ(ScratchDir::Read(file), "");
}

TEST(ToFile, AFileThatCannotBeOpenedEndsTheRun) {
    ScratchDir scratch;
    const std::string file = scratch.File("missing/periods.txt");
    auto r = RunInChild([&] { ToFile(ToPeriods({{1, 2}}), file, false); });
    ExpectError(r, "File " + file + " could not be opened for write access!", Shown::BareOnBoth);
}

TEST(OpenOutputFile, AFileThatCannotBeOpenedEndsTheRunOrIsReportedOrIsLeftOut) {
    ScratchDir scratch;
    const std::string file = scratch.File("missing/f.txt");
    const std::string line = "File " + file + " could not be opened for write access!";
    for (IfNotOpened ifNotOpened : {IfNotOpened::Error, IfNotOpened::Warn, IfNotOpened::Ignore}) {
        const ChildResult r = RunInChild([&] {
            std::ofstream out = OpenOutputFile(file, ifNotOpened);
            out << "goes nowhere";
        });
        if (ifNotOpened == IfNotOpened::Error) ExpectEnded(r, 1, "ERROR", line, Shown::AloneOnBoth);
        if (ifNotOpened == IfNotOpened::Warn) ExpectEnded(r, 0, "WARNING", line, Shown::AloneOnBoth);
        if (ifNotOpened == IfNotOpened::Ignore) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out + r.err, "");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.File("missing")));
}

}  // namespace
