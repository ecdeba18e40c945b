// Files a run cannot write, on a copy of the example project: each kind of file on a
// full disk (a link to /dev/full, or a plain file cut at a size limit), a results
// folder that cannot be made, and a file of an earlier run that cannot be replaced.
// The exit status tells whether every file was written, the messages name the files,
// and neither a file of an earlier run nor a partly written file is left as if this
// run had written it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/DemoCopy.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The results folder as the messages show it.
const std::string kResults = "examples/demo/results/";
const std::string kEEG = kResults + "pat1/EEG/";
const std::string kECG = kResults + "pat1/ECG/";
const std::string kLongName(300, 'n');

std::string NotWritten(const std::string& file) { return "File " + file + " could not be written completely!"; }
std::string NotOpened(const std::string& file) { return "File " + file + " could not be opened for write access!"; }

// What the run is asked to do: the demo as it is, with every optional result file;
// or only its heart-rate data source, smoothed into files, by the difference
// optimizer, or by alarm testing.
enum class Run { AllFiles, Smoothed, Differences, Alarms };

struct WriteFailure {
    const char* name;
    Run run;
    std::vector<std::string> onFullDisk;  // files below the results folder that lead to /dev/full
    std::string busy;                     // a file of an earlier run that a running program holds
    std::string resultsPath;              // in place of the demo's, when not empty
    int status;
    std::string messages;                 // on standard error in this order, after time and prefix
    std::vector<std::string> present, absent;  // below the results folder, after the run
    long fileSizeLimit = -1;  // bytes: every file the run writes beyond it is cut, as on a full disk
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

const WriteFailure kWriteFailures[] = {
    // The files the run cannot do without end it at once.
    {"periods to use", Run::AllFiles, {"pat1/EEG/periodsToUse.txt"}, "", "", 1,
     Error(NotWritten(kEEG + "periodsToUse.txt")), {"pat1/EEG/periodsToUse.txt"}, {"pat1/EEG/completePeriods.txt", "pat1/ECG"}},
    {"best thresholds", Run::AllFiles, {"pat1/EEG/bestThresholds.txt"}, "", "", 1,
     Error(NotWritten(kEEG + "bestThresholds.txt")), {}, {"pat1/EEG/bestFeatures.txt", "pat1/ECG"}},
    {"entire set with times", Run::AllFiles, {"pat1/ECG/parametersTimes.txt"}, "", "", 1,
     Error(NotWritten(kECG + "parametersTimes.txt")), {"pat1/EEG/completePeriods.txt", "pat1/ECG/parameters.txt"},
     {"pat1/ECG/breakThroughs.txt", "pat1/ECG/completePeriods.txt"}},
    {"median file", Run::Smoothed, {"pat1/ECG/median/rec02.med"}, "", "", 1,
     Error(NotWritten(kECG + "/median/rec02.med")), {"pat1/ECG/median/rec01.med"}, {"pat1/ECG/median/rec03.med"}},
    {"median threshold file", Run::Differences, {"pat1/ECG/threshold/rec01.thr"}, "", "", 1,
     Error(NotWritten(kECG + "/threshold/rec01.thr")), {}, {"pat1/ECG/threshold/rec02.thr"}},

    // Plain files cut where the disk filled up, most of them at their close (they are
    // written at once when they are closed), are removed.
    {"period list cut", Run::AllFiles, {}, "", "", 1, Error(NotWritten(kEEG + "periodsToUse.txt")), {},
     {"pat1/EEG/periodsToUse.txt", "pat1/ECG"}, 30},
    {"result text cut", Run::AllFiles, {}, "", "", 1, Error(NotWritten(kEEG + "bestThresholds.txt")),
     {"pat1/EEG/periodsToUse.txt"}, {"pat1/EEG/bestThresholds.txt", "pat1/EEG/bestFeatures.txt"}, 1000},
    {"beside file and result text cut", Run::Alarms, {}, "", "", 1,
     Warning(NotWritten(kECG + "interIctalPeriods.txt")) + Error(NotWritten(kECG + "parametersTimes.txt")),
     {"pat1/ECG/parameters.txt", "pat1/ECG/usedSeizures.txt", "pat1/ECG/falseAlarmPeriods.txt"},
     {"pat1/ECG/interIctalPeriods.txt", "pat1/ECG/parametersTimes.txt"}, 1500},
    {"median file cut", Run::Smoothed, {}, "", "", 1, Error(NotWritten(kECG + "/median/rec01.med")),
     {"pat1/ECG/periodsToUse.txt"}, {"pat1/ECG/median/rec01.med"}, 100},

    // Files beside the results: the run goes on and ends with exit status 1.
    {"period table", Run::AllFiles, {"pat1/EEG/interIctalPeriods.txt"}, "", "", 1,
     Warning(NotWritten(kEEG + "interIctalPeriods.txt")) + Warning(NotWritten(kEEG + "interIctalPeriods.txt")) +
         Error("1 file could not be written in full: " + kEEG + "interIctalPeriods.txt!"),
     {"pat1/EEG/usedSeizures.txt", "pat1/ECG/interIctalPeriods.txt", "pat1/ECG/completePeriods.txt"}, {}},
    {"period list and breakthroughs", Run::AllFiles, {"pat1/EEG/excludePeriods.txt", "pat1/ECG/breakThroughs.txt"}, "",
     "", 1,
     Warning(NotWritten(kEEG + "excludePeriods.txt")) + Warning(NotWritten(kEEG + "excludePeriods.txt")) +
         Warning(NotWritten(kECG + "breakThroughs.txt")) +
         Error("2 files could not be written in full; the first is " + kEEG + "excludePeriods.txt!"),
     {"pat1/EEG/includePeriods.txt", "pat1/EEG/breakThroughs.txt", "pat1/ECG/completePeriods.txt"}, {}},
    {"false alarm windows", Run::Alarms, {"pat1/ECG/falseAlarmPeriods.txt"}, "", "", 1,
     Warning(NotWritten(kECG + "falseAlarmPeriods.txt")) + Warning(NotWritten(kECG + "falseAlarmPeriods.txt")) +
         Error("1 file could not be written in full: " + kECG + "falseAlarmPeriods.txt!"),
     {"pat1/ECG/parametersTimes.txt", "pat1/ECG/completePeriods.txt"}, {}},

    // An earlier run's breakthroughs, which this run cannot replace, go.
    {"earlier file that cannot be replaced", Run::AllFiles, {}, "pat1/EEG/breakThroughs.txt", "", 1,
     Warning(NotOpened(kEEG + "breakThroughs.txt")) +
         Error("1 file could not be written in full: " + kEEG + "breakThroughs.txt!"),
     {"pat1/ECG/breakThroughs.txt"}, {"pat1/EEG/breakThroughs.txt"}},

    // Results folders that cannot be made: the first file names the folder and why.
    {"folder below proc", Run::AllFiles, {}, "", "/proc/calvorin-results", 1,
     Error(NotOpened("/proc/calvorin-results/pat1/EEG/periodsToUse.txt") +
           " The folder /proc/calvorin-results/pat1/EEG could not be made: No such file or directory."),
     {}, {}},
    {"folder name too long", Run::AllFiles, {}, "", "examples/demo/" + kLongName, 1,
     Error(NotOpened("examples/demo/" + kLongName + "/pat1/EEG/periodsToUse.txt") + " The folder examples/demo/" +
           kLongName + "/pat1/EEG could not be made: File name too long."),
     {}, {}},
};

// A copy of the sleep program at path, running until it is stopped: the file
// cannot be opened for writing while it runs.
class ProgramRunningFrom {
public:
    explicit ProgramRunningFrom(const fs::path& path) {
        fs::create_directories(path.parent_path());
        fs::copy_file("/bin/sleep", path);
        fs::permissions(path, fs::perms::owner_all);
        m_pid = fork();
        if (m_pid == 0) {
            execl(path.c_str(), "sleep", "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        const fs::path exe = "/proc/" + std::to_string(m_pid) + "/exe";
        for (int i = 0; i < 500; ++i) {
            std::error_code ec;
            if (fs::read_symlink(exe, ec) == path) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ProgramRunningFrom() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
};

class WriteFailures : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailures, EndWithExitStatusOneNamingTheFilesAndLeaveNoFileOfAnotherRun) {
    const WriteFailure& c = GetParam();
    DemoCopy demo;
    demo.Edit("project.xml", "saveExhaustiveResults=\"0\" saveBreakthroughs=\"0\"",
              "saveExhaustiveResults=\"1\" saveBreakthroughs=\"1\"");
    if (c.run != Run::AllFiles)
        demo.Edit("project.xml",
                  "    <DataSource type=\"EEG\" name=\"Scalp EEG\">\n"
                  "      <FilesPath>examples/demo/features/eeg</FilesPath>\n"
                  "      <Thresholds direction=\"up\" stayAboveBelowTime=\"0\">1.6 2 2.4</Thresholds>\n"
                  "    </DataSource>\n",
                  "");
    if (c.run == Run::Smoothed)
        demo.Edit("project.xml", "name=\"writeToFile\">false", "name=\"writeToFile\">true");
    if (c.run == Run::Differences) demo.Edit("project.xml", "\"OnlineOptimizing\"", "\"DiffOptimizing\"");
    if (c.run == Run::Alarms) {
        demo.Edit("project.xml", "\"OnlineOptimizing\"", "\"AlarmTesting\"");
        ScratchDir::Write(demo.File("results/alarms/pat1.alarms"),
                          "hr\t80\t1262376000\t1262440000\t\nhr\t85\t\nhr\t90\t1262537000\t\n");
    }
    if (!c.resultsPath.empty())
        demo.Edit("project.xml", "<ResultsPath>examples/demo/results</ResultsPath>",
                  "<ResultsPath>" + c.resultsPath + "</ResultsPath>");
    const fs::path results = demo.Folder() / "results";
    for (const std::string& file : c.onFullDisk) {
        fs::create_directories((results / file).parent_path());
        fs::create_symlink("/dev/full", results / file);
    }
    std::unique_ptr<ProgramRunningFrom> busy;
    if (!c.busy.empty()) busy = std::make_unique<ProgramRunningFrom>(results / c.busy);

    const ChildResult r = demo.Run(c.fileSizeLimit);
    busy.reset();
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, c.status) << r.err;
    ExpectLinesInOrder(r.err, c.messages);
    // Every warning and error is one of those expected; no bare number is logged.
    std::string::size_type lines = 0;
    for (char ch : c.messages) lines += ch == '\n';
    std::string::size_type reported = 0;
    for (const char* kind : {" WARNING: ", " ERROR: "})
        for (auto at = r.err.find(kind); at != std::string::npos; at = r.err.find(kind, at + 1)) ++reported;
    EXPECT_EQ(reported, lines) << r.err;
    EXPECT_FALSE(std::regex_search(r.out, std::regex(R"((^|\n)\S+ \S+ -?\d+\n)"))) << r.out;
    for (const std::string& file : c.present) EXPECT_TRUE(fs::exists(results / file)) << file;
    for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(results / file)) << file;
}

INSTANTIATE_TEST_SUITE_P(OnTheDemo, WriteFailures, ::testing::ValuesIn(kWriteFailures),
                         [](const ::testing::TestParamInfo<WriteFailure>& info) { return CaseName(info.param.name); });

// With room everywhere the same project writes every file and exits with 0.
TEST(WriteFailures, NoneWhenEveryFileIsWritten) {
    DemoCopy demo;
    demo.Edit("project.xml", "saveExhaustiveResults=\"0\" saveBreakthroughs=\"0\"",
              "saveExhaustiveResults=\"1\" saveBreakthroughs=\"1\"");
    const ChildResult r = demo.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* file : {"pat1/EEG/breakThroughs.txt", "pat1/ECG/parametersTimes.txt", "pat1/ECG/completePeriods.txt"})
        EXPECT_TRUE(fs::exists(demo.Folder() / "results" / file)) << file;
}

// "completePeriods.txt" says that the run finished its data source: a second run into
// the same folder that ends before takes the first run's away, and only that file;
// one that is a link goes as well, and what it points to stays.
TEST(WriteFailures, AnEarlierRunsFinishedMarkerGoesWhenTheDataSourceStarts) {
    for (bool link : {false, true}) {
        DemoCopy demo;
        ASSERT_EQ(demo.Run().status, 0);
        const fs::path eeg = demo.Folder() / "results/pat1/EEG";
        ASSERT_TRUE(fs::exists(eeg / "completePeriods.txt"));
        const fs::path elsewhere = demo.Folder() / "kept.txt";
        if (link) {
            fs::rename(eeg / "completePeriods.txt", elsewhere);
            fs::create_symlink(elsewhere, eeg / "completePeriods.txt");
        }
        fs::remove(eeg / "bestThresholds.txt");
        fs::create_symlink("/dev/full", eeg / "bestThresholds.txt");

        const ChildResult r = demo.Run();
        EXPECT_EQ(r.status, 1);
        ExpectLinesInOrder(r.err, Error(NotWritten(kEEG + "bestThresholds.txt")));
        EXPECT_EQ(fs::symlink_status(eeg / "completePeriods.txt").type(), fs::file_type::not_found) << link;
        if (link) {
            EXPECT_FALSE(ScratchDir::Read(elsewhere.string()).empty());
        }
        for (const char* earlier : {"pat1/EEG/bestFeaturesTimes.txt", "pat1/EEG/usedSeizures.txt",
                                    "pat1/ECG/completePeriods.txt"})
            EXPECT_TRUE(fs::exists(demo.Folder() / "results" / earlier)) << earlier;
    }
}

// A folder of that name cannot be taken for the run's end, nor be removed unasked.
TEST(WriteFailures, AFinishedMarkerThatIsAFolderEndsTheRun) {
    DemoCopy demo;
    const fs::path marker = demo.Folder() / "results/pat1/EEG/completePeriods.txt";
    fs::create_directories(marker);
    const ChildResult r = demo.Run();
    EXPECT_EQ(r.status, 1);
    ExpectLinesInOrder(r.err, Error(kEEG + "completePeriods.txt is a folder, but the run writes a file of that name "
                                           "when it has finished, and an earlier one must go first: move it away!"));
    EXPECT_TRUE(fs::is_directory(marker));
}

}  // namespace
