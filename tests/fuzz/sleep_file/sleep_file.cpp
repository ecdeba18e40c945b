// Sleep files: each input is the sleep file of the fixture's patient in a vigilance run
// of the fixture's project, so that the periods read also decide the pairs' alarms.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "harness/FixtureProject.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    static const std::string vigilance =
        std::regex_replace(ScratchDir::Read(std::string(FUZZ_FIXTURE_DIR) + "/project/project.xml"),
                           std::regex("type=\"OnlineOptimizing\""), "type=\"VigilancePredictionOptimizing\"");
    const std::string sleep(reinterpret_cast<const char*>(data), size);
    fixture.Run({{"project/project.xml", vigilance}, {"results/sleep/pat1.sleep", sleep}});
    return 0;
}
