// Periods files: each input is read as the seizures and as the periods to include of
// the fixture's patient. Its first pair decides between time stamps and time strings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/FixtureProject.h"

namespace {

const char* const kPatients = R"(<?xml version="1.0" encoding="UTF-8"?>
<Patients>
  <Patient number="1">
    <Subfolder>pat%PatNr%</Subfolder>
    <ResultsSubfolder>pat%PatNr%</ResultsSubfolder>
    <FeatureFiles type="wildcard">rec*%FeatureFileExtension%</FeatureFiles>
    <RealSeizurePeriods>
      <Periods format="timeStampsFile">%InfoPath%/pat%PatNr%.seizures</Periods>
    </RealSeizurePeriods>
    <IncludePeriods>
      <Periods format="timeStampsFile" startOffset="-600" endOffset="600">%InfoPath%/pat%PatNr%.include</Periods>
    </IncludePeriods>
  </Patient>
</Patients>
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    const std::string periods(reinterpret_cast<const char*>(data), size);
    fixture.Run({{"project/patients.xml", kPatients}, {"info/pat1.seizures", periods}, {"info/pat1.include", periods}});
    return 0;
}
