// The data source definitions: each input is "features.xml" of the small fixture project.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/FixtureProject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    fixture.Run({{"project/features.xml", std::string(reinterpret_cast<const char*>(data), size)}});
    return 0;
}
