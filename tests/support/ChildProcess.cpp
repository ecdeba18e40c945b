#include "support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void FlushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

// Takes what the pipe holds now.
void Drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return;
    }
}

// The child writes its output into pipes rather than files, so that a limit on the
// size of the files it writes leaves its messages whole.
ChildResult Run(const std::function<void()>& child, int timeoutSeconds) {
    ChildResult result;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            if (fd >= 0) close(fd);
    };
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        closeAll();
        result.err = "[no pipe for the child's output]";
        return result;
    }
    FlushAll();
    const pid_t pid = fork();
    if (pid < 0) {
        // Waiting for or killing pid -1 would reach every process of the user.
        closeAll();
        result.err = "[no child process]";
        return result;
    }
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        closeAll();
        // An exception must not reach the test framework in the child, which would
        // go on with the remaining tests there.
        try {
            child();
        } catch (...) {
            FlushAll();
            std::terminate();
        }
        FlushAll();
        _exit(0);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    for (int fd : {outPipe[0], errPipe[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool killed = false;
    for (;;) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        poll(fds, 2, 2);
        Drain(outPipe[0], result.out);
        Drain(errPipe[0], result.err);
        if (waitpid(pid, &wstatus, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            killed = true;
            break;
        }
    }
    // What the child wrote before it ended; a process it left behind may hold the
    // pipes open, so nothing is waited for.
    Drain(outPipe[0], result.out);
    Drain(errPipe[0], result.err);
    close(outPipe[0]);
    close(errPipe[0]);
    if (killed) {
        result.err += "\n[child killed: time limit]";
        result.status = SIGKILL;
        return result;
    }
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1);
    return result;
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& fn, int timeoutSeconds) {
    return Run(fn, timeoutSeconds);
}

bool LimitFileSize(long bytes) {
    // As on a disk that fills up: a write beyond the limit fails instead of ending
    // the process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ChildResult RunProgram(const std::vector<std::string>& args, const std::string& workingDir, int timeoutSeconds,
                       long fileSizeLimit) {
    return Run(
        [&] {
            if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
            if (fileSizeLimit >= 0 && !LimitFileSize(fileSizeLimit)) _exit(127);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        },
        timeoutSeconds);
}
