// Runs one input of a fuzz target in a forked child. The program ends a run through
// exit, which a fuzzer must not see in its own process; the child ends instead, and
// the coverage it reached is handed back to the parent before it does.
//
// A run may end by returning or through exit (status 0 or 1 with the program's own
// message). Anything else is a finding: a signal, a sanitizer report, another exit
// status, or more than kLongestRunSeconds. The child's standard error is then shown
// and the parent aborts, so that libFuzzer keeps the input (and a replay fails).
#pragma once

#include <functional>
#include <string>

namespace fuzz {

constexpr int kLongestRunSeconds = 10;

// What a child may touch: it writes only below `writable` and reads only below
// `readable` and the system's folders. Inputs choose their own paths (a results
// path of "/" is one mutation away), so a run is kept inside its scratch folder.
struct Sandbox {
    std::string readable;
    std::string writable;
};

// Runs fn in a child process inside the sandbox, with `workingDir` as its folder.
void RunInChild(const std::function<void()>& fn, const Sandbox& sandbox, const std::string& workingDir);

// Replaying the regression inputs: a kernel without the sandbox's support is then
// no reason to stop (the inputs are known); fuzzing refuses to run without it.
void SetReplaying();

}  // namespace fuzz
