// A scratch copy of the small project in tests/fuzz/fixture, in which a target puts
// its input in place of one or more files and runs the whole program on it, in a
// child process that may write only below the copy's "results" folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

class FixtureProject {
public:
    FixtureProject();

    // Writes each file (a path below the copy and its text), then runs the program on
    // the copy's folder "project" from the copy's root, as calvorin would be started there.
    void Run(const std::vector<std::pair<std::string, std::string> >& files);

private:
    ScratchDir m_dir;
};
