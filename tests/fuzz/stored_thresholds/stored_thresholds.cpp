// Stored best thresholds: each input is the "bestThresholdsTimes.txt" that an earlier
// optimizing run left in the fixture's results folder, read by an "OnlineTesting" and
// an "OfflineTesting" run of the fixture project (two features, one SPH, two SOPs and
// two FPRmax values: eight records).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/helpers.h"
#include "harness/FixtureProject.h"
#include "support/ScratchDir.h"

namespace {

std::string FixtureProjectOfType(const std::string& type) {
    const std::string project = ScratchDir::Read(std::string(FUZZ_FIXTURE_DIR) + "/project/project.xml");
    const std::string ofType = replace(project, "Project type=\"OnlineOptimizing\"", "Project type=\"" + type + "\"");
    // A fixture of another type would leave the stored file unread by every input.
    if (ofType == project) std::abort();
    return ofType;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    static const std::string online = FixtureProjectOfType("OnlineTesting");
    static const std::string offline = FixtureProjectOfType("OfflineTesting");
    const std::string stored(reinterpret_cast<const char*>(data), size);
    for (const std::string* project : {&online, &offline})
        fixture.Run({{"project/project.xml", *project}, {"results/pat1/EEG/bestThresholdsTimes.txt", stored}});
    return 0;
}
