// Runs code or the program in a child process and captures what it printed, so
// that paths ending the process (exit status 1 with a message) can be checked.
#pragma once

#include <functional>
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

// Runs an executable with the given arguments (args[0] is the program), optionally
// in another working directory.
ChildResult RunProgram(const std::vector<std::string>& args, const std::string& workingDir = "",
                       int timeoutSeconds = 120);
