// Helpers shared by the module tests: where the modules are, what a call must look like,
// and a child process with a memory limit for the out-of-memory paths.
#pragma once

#include "mexhost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace mextest {

// ln 2 cut to 14 decimals, the scale of the modules' outputs; written out here so that
// the expected values do not rest on the modules' own constant.
inline constexpr double L2 = 0.69314718055995;

inline std::string module_path(const std::string& name) {
  return std::string(MEX_MODULE_DIR) + "/" + name + ".so";
}

// The call ended with exactly this error and delivered nothing.
inline ::testing::AssertionResult failed_with(const mexhost::CallResult& r,
                                              const std::string& message) {
  if (r.outcome != mexhost::Outcome::error)
    return ::testing::AssertionFailure()
           << "expected the error \"" << message << "\", got "
           << (r.outcome == mexhost::Outcome::returned ? "a normal return" : "a fault: " + r.message);
  if (r.message != message)
    return ::testing::AssertionFailure() << "error \"" << r.message << "\", expected \"" << message
                                         << "\"";
  if (!r.outputs.empty()) return ::testing::AssertionFailure() << "a failed call delivered outputs";
  return ::testing::AssertionSuccess();
}

// The call returned normally, left no scratch behind and did not touch its inputs.
inline ::testing::AssertionResult returned_cleanly(const mexhost::CallResult& r) {
  if (r.outcome != mexhost::Outcome::returned)
    return ::testing::AssertionFailure() << "the call failed: " << r.message;
  if (r.scratch_left != 0)
    return ::testing::AssertionFailure() << r.scratch_left << " mxMalloc blocks left behind";
  if (r.inputs_changed) return ::testing::AssertionFailure() << "the call wrote into its inputs";
  return ::testing::AssertionSuccess();
}

inline bool under_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// Runs f in a child process whose address space may grow by at most extra_bytes beyond
// what it has now, and returns f's result (-1 when the child did not exit normally).
// AddressSanitizer reserves far more address space than any limit allows: skip there.
inline int run_with_memory_limit(unsigned long extra_bytes, const std::function<int()>& f) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + extra_bytes;
    const rlimit rl{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(100);
    _exit(f());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs f with standard error going to a file, and returns what it wrote there.
inline std::string capture_stderr(const std::function<void()>& f) {
  std::fflush(stderr);
  std::FILE* sink = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  if (!sink || saved < 0) throw std::runtime_error("cannot redirect standard error");
  dup2(fileno(sink), STDERR_FILENO);
  f();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(sink);
  for (int c; (c = std::fgetc(sink)) != EOF;) text += static_cast<char>(c);
  std::fclose(sink);
  return text;
}

}  // namespace mextest
