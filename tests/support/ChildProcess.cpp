#include "support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int MakeTemp(std::string& path) {
    char name[] = "/tmp/calvorin-child-XXXXXX";
    int fd = mkstemp(name);
    path = name;
    return fd;
}

ChildResult Run(const std::function<void()>& child, int timeoutSeconds) {
    std::string outPath, errPath;
    int outFd = MakeTemp(outPath);
    int errFd = MakeTemp(errPath);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        close(outFd);
        close(errFd);
        child();
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        _exit(0);
    }
    close(outFd);
    close(errFd);

    ChildResult result;
    int wstatus = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool done = false;
    while (!done) {
        pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) {
            done = true;
        } else if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.out = Slurp(outPath);
            result.err = Slurp(errPath) + "\n[child killed: time limit]";
            unlink(outPath.c_str());
            unlink(errPath.c_str());
            result.status = SIGKILL;
            return result;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& fn, int timeoutSeconds) {
    return Run(fn, timeoutSeconds);
}

ChildResult RunProgram(const std::vector<std::string>& args, const std::string& workingDir,
                       int timeoutSeconds) {
    return Run(
        [&] {
            if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        },
        timeoutSeconds);
}
