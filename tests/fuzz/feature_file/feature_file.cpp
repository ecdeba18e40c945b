// Feature files: each input is the file of the first feature of the fixture's first
// recording; an input with a line "====" holds that file before the line and the
// second feature's file of the same recording after it, so that the two can disagree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/FixtureProject.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    static const std::string first = "features/eeg/pat1/rec01_a.f";
    static const std::string second = "features/eeg/pat1/rec01_b.f";
    static const std::string secondAsItWas = ScratchDir::Read(std::string(FUZZ_FIXTURE_DIR) + "/" + second);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n====\n";
    const std::string::size_type at = input.find(separator);
    if (at == std::string::npos)
        fixture.Run({{first, input}, {second, secondAsItWas}});
    else
        fixture.Run({{first, input.substr(0, at + 1)}, {second, input.substr(at + separator.size())}});
    return 0;
}
