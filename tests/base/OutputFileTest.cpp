#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/OutputFile.h"
#include "base/Period.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/Periods.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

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

TEST(ToFile, AFileThatCannotBeOpenedOrWrittenEndsTheRunThroughTheLog) {
    ScratchDir scratch;
    const std::string missing = scratch.File("missing/periods.txt");
    auto r = RunInChild([&] { ToFile(ToPeriods({{1, 2}}), missing, false); });
    ExpectEnded(r, 1, "ERROR", "File " + missing + " could not be opened for write access!", Shown::AloneOnBoth);

    const std::string full = scratch.File("full.txt");
    fs::create_symlink("/dev/full", full);
    r = RunInChild([&] { ToFile(ToPeriods({{1, 2}}), full, false); });
    ExpectEnded(r, 1, "ERROR", "File " + full + " could not be written completely!", Shown::AloneOnBoth);
    EXPECT_TRUE(fs::is_symlink(full));  // a device is never removed
}

// What each kind of file does when it cannot be opened (its folder is missing) or
// written in full (it leads to /dev/full), and what the end of the run says then.
TEST(OutputFile, AFileNotWrittenIsReportedAsItsKindAsksAndEndsTheRunWithExitStatusOne) {
    ScratchDir scratch;
    const std::string missing = scratch.File("missing/f.txt");
    const std::string full = scratch.File("full.txt");
    fs::create_symlink("/dev/full", full);
    const std::string notOpened = "File " + missing + " could not be opened for write access!";
    const std::string notWritten = "File " + full + " could not be written completely!";
    struct Case {
        IfNotWritten kind;
        std::string file;
        std::string firstLine;  // of an error or a warning at the time; "" for none
    };
    const Case cases[] = {
        {IfNotWritten::Error, missing, notOpened},
        {IfNotWritten::Error, full, notWritten},
        {IfNotWritten::Warn, missing, notOpened},
        {IfNotWritten::Warn, full, notWritten},
        {IfNotWritten::Quiet, missing, ""},
        {IfNotWritten::Quiet, full, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.kind)) + " " + c.file;
        const ChildResult r = RunInChild([&] {
            OutputFile out(c.file, c.kind);
            out.Stream() << "some lines\n";
            out.Close();
            ReportUnwrittenFiles();
        });
        EXPECT_EQ(r.status, 1) << what;
        std::vector<std::string> expected;
        if (c.kind == IfNotWritten::Warn) expected.push_back("WARNING: " + c.firstLine);
        expected.push_back("ERROR: " + (c.kind == IfNotWritten::Error
                                            ? c.firstLine
                                            : "1 file could not be written in full: " + c.file + "!"));
        EXPECT_EQ(LogMessages(r.err), expected) << what;
        EXPECT_EQ(LogMessages(r.out), expected) << what;
    }
    EXPECT_FALSE(fs::exists(scratch.File("missing")));
}

TEST(OutputFile, TheEndOfTheRunCountsEveryFileOnceAndForgetsOneWrittenLater) {
    ScratchDir scratch;
    const std::string a = scratch.File("a/none.txt"), b = scratch.File("b/none.txt");
    const ChildResult two = RunInChild([&] {
        for (const std::string* name : {&b, &a, &b}) OutputFile(*name, IfNotWritten::Quiet);
        ReportUnwrittenFiles();
    });
    ExpectEnded(two, 1, "ERROR", "2 files could not be written in full; the first is " + b + "!", Shown::AloneOnBoth);

    const ChildResult one = RunInChild([&] {
        for (const std::string* name : {&b, &a}) OutputFile(*name, IfNotWritten::Quiet);
        fs::create_directories(scratch.File("b"));
        OutputFile(b, IfNotWritten::Quiet).Close();  // written after all
        ReportUnwrittenFiles();
    });
    ExpectEnded(one, 1, "ERROR", "1 file could not be written in full: " + a + "!", Shown::AloneOnBoth);

    const ChildResult none = RunInChild([&] {
        OutputFile(scratch.File("fine.txt"), IfNotWritten::Warn).Stream() << "x";
        ReportUnwrittenFiles();
    });
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out + none.err, "");
    EXPECT_EQ(ScratchDir::Read(scratch.File("fine.txt")), "x");  // closed by its destructor
}

// A plain file that took only part of its lines must not stay as if it were
// complete, whether the flush of a file that stays open or the close found it.
// (An older file that cannot be replaced: tests/run/WriteFailureTest.cpp.)
TEST(OutputFile, APartlyWrittenFileIsRemoved) {
    ScratchDir scratch;
    const std::string part = scratch.File("part.txt");
    for (const bool flush : {true, false}) {
        const ChildResult p = RunInChild([&] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            LimitFileSize(4);
            OutputFile out(part, IfNotWritten::Quiet);
            out.Stream() << "more than four bytes\n";
            if (flush) out.Flush();
            out.Close();
            // The child's own output needs more room.
            setrlimit(RLIMIT_FSIZE, &limit);
            ReportUnwrittenFiles();
        });
        ExpectEnded(p, 1, "ERROR", "1 file could not be written in full: " + part + "!", Shown::AloneOnBoth);
        EXPECT_FALSE(fs::exists(part)) << (flush ? "flush" : "close");
    }
}

// A run that ends through exit while it holds a file (the median smoother's,
// held by a global object) does nothing more once main is left behind: the file
// is closed, and removed when it is cut, without a message that the log, already
// gone, would have to write.
TEST(OutputFile, AFileStillOpenWhenTheRunEndsIsClosedWithoutAWord) {
    ScratchDir scratch;
    const std::string part = scratch.File("part.txt");
    const ChildResult r = RunInChild([&] {
        LimitFileSize(4);
        static OutputFile held(part, IfNotWritten::Error);
        held.Stream() << "more than four bytes\n";
        std::exit(1);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_FALSE(fs::exists(part));
}

TEST(OutputFile, AnOldFileThatCannotBeRemovedIsNamedInTheMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    ScratchDir scratch;
    const std::string locked = scratch.File("locked");
    const std::string old = locked + "/old.txt";
    ScratchDir::Write(old, "from an earlier run\n");
    fs::permissions(old, fs::perms::owner_read);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const ChildResult r = RunInChild([&] { OutputFile(old, IfNotWritten::Warn); });
    fs::permissions(locked, fs::perms::owner_all);
    ExpectEnded(r, 0, "WARNING",
                "File " + old + " could not be opened for write access! An older file of that name is left in its place.",
                Shown::AloneOnBoth);
    EXPECT_EQ(ScratchDir::Read(old), "from an earlier run\n");
}

// The file that says a data source was finished must not outlive a run that ends
// early, whatever stands under its name.
TEST(RemoveEarlierFile, RemovesAFileOrALinkButNeverItsTargetAndRefusesAFolder) {
    ScratchDir scratch;
    const std::string target = scratch.File("elsewhere.txt");
    ScratchDir::Write(target, "kept\n");
    const std::string marker = scratch.File("completePeriods.txt");
    for (bool link : {false, true}) {
        if (link)
            fs::create_symlink(target, marker);
        else
            ScratchDir::Write(marker, "1\t2\n");
        RemoveEarlierFile(marker);
        EXPECT_EQ(fs::symlink_status(marker).type(), fs::file_type::not_found) << link;
    }
    fs::create_symlink(scratch.File("nowhere"), marker);  // a dangling link goes too
    RemoveEarlierFile(marker);
    EXPECT_EQ(fs::symlink_status(marker).type(), fs::file_type::not_found);
    EXPECT_EQ(ScratchDir::Read(target), "kept\n");
    RemoveEarlierFile(marker);  // nothing there: nothing to do

    fs::create_directory(marker);
    ExpectError(RunInChild([&] { RemoveEarlierFile(marker); }),
                marker + " is a folder, but the run writes a file of that name when it has finished, and an earlier "
                         "one must go first: move it away!",
                Shown::AloneOnBoth);
    EXPECT_TRUE(fs::is_directory(marker));
}

}  // namespace
