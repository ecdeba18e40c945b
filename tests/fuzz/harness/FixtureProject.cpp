#include "harness/FixtureProject.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "harness/FuzzChild.h"
#include "run/AnalysisFramework.h"

FixtureProject::FixtureProject() {
    // Time strings are local time: the same input must read the same everywhere.
    setenv("TZ", "UTC", 1);
    tzset();
    std::filesystem::copy(FUZZ_FIXTURE_DIR, m_dir.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(m_dir.File("results"));
}

void FixtureProject::Run(const std::vector<std::pair<std::string, std::string> >& files) {
    for (const auto& [path, text] : files) ScratchDir::Write(m_dir.File(path), text);
    fuzz::RunInChild([] { af.Start("project"); }, {m_dir.Path(), m_dir.File("results")}, m_dir.Path());
    // Every run starts from an empty results folder, as a first run of a project would.
    std::filesystem::remove_all(m_dir.File("results"));
    std::filesystem::create_directories(m_dir.File("results"));
}
