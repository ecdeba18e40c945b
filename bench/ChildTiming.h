// Wall time and peak memory of work done in a child process, so that each
// measurement starts from the same memory and the program's exits stay contained.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// Runs fn in a child with its standard output silenced: wall time and peak memory.
inline Measure InChild(const std::function<void()>& fn) {
    std::cout.flush();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        fn();
        std::cout.flush();
        std::_Exit(0);
    }
    int status = 0;
    struct rusage usage {};
    Measure m;
    m.ok = wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKilobytes = usage.ru_maxrss;
    return m;
}

// The best of several runs of each, taken in turns: on a shared machine the speed
// drifts over minutes, and a ratio of runs far apart in time would measure that.
// Stops at the first run that fails and returns it for every entry.
inline std::vector<Measure> BestOfEach(int runs, const std::vector<std::function<void()> >& work) {
    std::vector<Measure> best(work.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t k = 0; k < work.size(); ++k) {
            const Measure m = InChild(work[k]);
            if (!m.ok) return std::vector<Measure>(work.size(), m);
            if (i == 0 || m.seconds < best[k].seconds) best[k] = m;
        }
    return best;
}

inline std::pair<Measure, Measure> BestOfEach(int runs, const std::function<void()>& first,
                                              const std::function<void()>& second) {
    const std::vector<Measure> best = BestOfEach(runs, {first, second});
    return {best[0], best[1]};
}
