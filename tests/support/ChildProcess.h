// Runs code or the program in a child process and captures what it printed, so
// that paths ending the process (exit status 1 with a message) can be checked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

struct ChildResult {
    bool exited = false;   // ended through exit (not by a signal or the time limit)
    int status = -1;       // exit status when exited, else the signal number
    std::string out;       // standard output
    std::string err;       // standard error
};

// Runs fn in a forked child; returning from fn counts as exit status 0.
ChildResult RunInChild(const std::function<void()>& fn, int timeoutSeconds = 120);

// Lets this process write no file beyond the given size, as on a full disk (for a
// child: the limit is inherited and stays).
bool LimitFileSize(long bytes);

// Runs an executable with the given arguments (args[0] is the program), optionally
// in another working directory, and with a limit in bytes on the size of the files
// it writes (-1: none).
ChildResult RunProgram(const std::vector<std::string>& args, const std::string& workingDir = "",
                       int timeoutSeconds = 120, long fileSizeLimit = -1);

// Where the line that ended the run must stand.
enum class Shown {
    OnErr,        // somewhere on standard error
    OnBoth,       // somewhere on standard error and on standard output
    AloneOnBoth,  // as all that each stream holds, after the log's time and prefix
    BareOnBoth,   // as all that each stream holds, written without the log's time and prefix
};

// The run ended through exit with `status` after the log wrote "<kind>: <message>"
// (for Shown::BareOnBoth, after the message alone was written).
inline void ExpectEnded(const ChildResult& r, int status, const std::string& kind, const std::string& message,
                        Shown shown) {
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, status) << r.out << r.err;
    const std::string line = " " + kind + ": " + message + "\n";
    switch (shown) {
    case Shown::OnErr:
    case Shown::OnBoth:
        EXPECT_NE(r.err.find(line), std::string::npos) << "expected:" << line << "on standard error:\n" << r.err;
        if (shown == Shown::OnBoth) {
            EXPECT_NE(r.out.find(line), std::string::npos) << "expected:" << line << "on standard output:\n" << r.out;
        }
        break;
    case Shown::AloneOnBoth: {
        const std::string literal = std::regex_replace(line, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        const std::regex whole(R"(\d\d/\d\d/\d{4}/\d\d:\d\d:\d\d \S+)" + literal);
        EXPECT_TRUE(std::regex_match(r.err, whole)) << "expected:" << line << "alone on standard error:\n" << r.err;
        EXPECT_TRUE(std::regex_match(r.out, whole)) << "expected:" << line << "alone on standard output:\n" << r.out;
        break;
    }
    case Shown::BareOnBoth:
        EXPECT_EQ(r.err, message + "\n");
        EXPECT_EQ(r.out, message + "\n");
        break;
    }
}

// The run ended through Log::error with this message.
inline void ExpectError(const ChildResult& r, const std::string& message, Shown shown = Shown::OnErr) {
    ExpectEnded(r, 1, "ERROR", message, shown);
}
