#include "harness/FuzzChild.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// Debian's kernel headers predate this right; the kernel answers its version with it.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

// The inline 8-bit counters that libFuzzer reads after every input. Only the fuzzing
// build has them; in a replay they are absent and nothing is handed back.
extern "C" {
__attribute__((weak)) extern std::uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_cntrs[];

// The targets link with --wrap=exit, so that the child learns the status the program
// ends with before libFuzzer's own exit handler (which calls any exit a crash) runs.
[[noreturn]] void __real_exit(int status);
[[noreturn]] void __wrap_exit(int status);

// A sanitizer report in the child must not look like the program's own exit status 1,
// and leaks of a run that ends through exit are no findings.
const char* __asan_default_options() { return "exitcode=86:detect_leaks=0"; }
const char* __ubsan_default_options() { return "exitcode=86:halt_on_error=1:print_stacktrace=1"; }
}

namespace fuzz {
namespace {

constexpr long kMostMegabytes = 2048;  // a run that grows beyond this is running away

bool g_replaying = false;
int g_exitStatus = 0;
std::uint8_t* g_sharedCounters = nullptr;
int g_childErr = -1;
int g_devNull = -1;

std::size_t CounterBytes() {
    if (__start___sancov_cntrs == nullptr || __stop___sancov_cntrs == nullptr) return 0;
    return static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

void HandBackCounters() {
    if (g_sharedCounters != nullptr) std::memcpy(g_sharedCounters, __start___sancov_cntrs, CounterBytes());
}

// Runs first of all exit handlers in the child (it is registered last).
[[noreturn]] void EndChild() {
    std::fflush(nullptr);
    HandBackCounters();
    _exit(g_exitStatus);
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    if (const std::size_t bytes = CounterBytes(); bytes > 0) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) g_sharedCounters = static_cast<std::uint8_t*>(p);
    }
    g_childErr = memfd_create("fuzz-child-stderr", MFD_CLOEXEC);
    g_devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (g_childErr < 0 || g_devNull < 0) {
        std::perror("fuzz: cannot set up the child's streams");
        std::abort();
    }
}

long Syscall3(long number, const void* a, std::size_t b, unsigned c) { return syscall(number, a, b, c); }

// Landlock: the child writes below the sandbox's writable folder only, and reads below
// its readable folder and the system's. False when the kernel offers no Landlock.
bool Restrict(const Sandbox& box) {
    const long abi = Syscall3(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return false;
    const __u64 read = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
    const __u64 execute = LANDLOCK_ACCESS_FS_EXECUTE;
    __u64 write = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                  LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                  LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                  LANDLOCK_ACCESS_FS_MAKE_SYM;
    __u64 truncate = 0;
    if (abi >= 2) write |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) truncate = LANDLOCK_ACCESS_FS_TRUNCATE;
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = read | execute | write | truncate;
    const int ruleset = static_cast<int>(Syscall3(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) return false;
    auto allow = [ruleset](const std::string& path, __u64 access) {
        const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) return;
        landlock_path_beneath_attr rule{};
        rule.allowed_access = access;
        rule.parent_fd = fd;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        close(fd);
    };
    for (const char* system : {"/usr", "/lib", "/lib64", "/bin", "/etc"}) allow(system, read | execute);
    allow("/proc/self", read);  // a sanitizer report names the mapped files
    allow("/dev/null", LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE | truncate);
    allow(box.readable, read);
    allow(box.writable, read | write | truncate);
    const bool restricted = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                            syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return restricted;
}

// The child's own watch, every tenth of a second: a run over its time ends by SIGALRM,
// one that grows beyond kMostMegabytes with exit status 87. Only system calls here.
void Watch(int) {
    static int ticks = 0;
    if (++ticks > kLongestRunSeconds * 10) {
        signal(SIGALRM, SIG_DFL);
        raise(SIGALRM);
    }
    char text[64] = {};
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    long field = 0, resident = 0;
    for (ssize_t i = 0, k = 0; i < n && k < 2; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            field = field * 10 + (text[i] - '0');
        } else {
            if (k++ == 1) resident = field;
            field = 0;
        }
    }
    if (resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024 > kMostMegabytes) _exit(87);
}

[[noreturn]] void RunChild(const std::function<void()>& fn, const Sandbox& sandbox, const std::string& workingDir) {
    dup2(g_devNull, STDIN_FILENO);
    dup2(g_devNull, STDOUT_FILENO);
    dup2(g_childErr, STDERR_FILENO);
    if (chdir(workingDir.c_str()) != 0) {
        std::perror(("fuzz: cannot enter " + workingDir).c_str());
        _exit(90);
    }
    if (!Restrict(sandbox) && !g_replaying) {
        std::fprintf(stderr, "fuzz: this kernel offers no Landlock, and inputs must not write outside %s\n",
                     sandbox.writable.c_str());
        _exit(91);
    }
    std::atexit(EndChild);
    signal(SIGALRM, Watch);
    const itimerval tenth{{0, 100000}, {0, 100000}};
    setitimer(ITIMER_REAL, &tenth, nullptr);
    fn();
    g_exitStatus = 0;
    EndChild();
}

std::string ChildErr() {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = pread(g_childErr, buffer, sizeof buffer, at);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "==== fuzz: the run %s. Its standard error:\n%s\n==== end of the run's standard error\n",
                 what.c_str(), ChildErr().c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void SetReplaying() { g_replaying = true; }

void RunInChild(const std::function<void()>& fn, const Sandbox& sandbox, const std::string& workingDir) {
    Setup();
    if (ftruncate(g_childErr, 0) != 0) std::abort();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fuzz: fork");
        std::abort();
    }
    if (pid == 0) RunChild(fn, sandbox, workingDir);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("fuzz: waitpid");
            std::abort();
        }
    }
    if (g_sharedCounters != nullptr) {
        std::uint8_t* counters = __start___sancov_cntrs;
        for (std::size_t i = 0, n = CounterBytes(); i < n; ++i) counters[i] = std::max(counters[i], g_sharedCounters[i]);
    }
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0 || code == 1) return;
        Finding(code == 87 ? "grew beyond " + std::to_string(kMostMegabytes) + " MB"
                           : "ended with exit status " + std::to_string(code) +
                                 (code == 86 ? " (a sanitizer report)" : code == 91 ? " (no sandbox)" : ""));
    }
    const int sig = WTERMSIG(status);
    Finding(sig == SIGALRM ? "took more than " + std::to_string(kLongestRunSeconds) + " s"
                           : std::string("ended by signal ") + strsignal(sig));
}

}  // namespace fuzz

extern "C" void __wrap_exit(int status) {
    fuzz::g_exitStatus = status;
    __real_exit(status);
}
