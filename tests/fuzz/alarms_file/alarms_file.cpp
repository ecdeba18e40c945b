// Alarms files: each input is the alarms file that the fixture project, run as alarm
// testing, replays for its patient (two features with two thresholds each).
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/FixtureProject.h"

namespace {

const char* const kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<Project type="AlarmTesting" timeBeforeSeizure="-1" timeAfterSeizure="5m" maximumGap="2m" maximumBlockLength="10m" saveExhaustiveResults="1">
  <ResultsPath>results</ResultsPath>
  <InfoPath>info</InfoPath>
  <FPRmaxs>0.5 1</FPRmaxs>
  <SOPs>5m 10m</SOPs>
  <SPHs>1m</SPHs>
  <DataSources>
    <DataSource type="EEG" name="Scalp EEG">
      <FilesPath>features/eeg</FilesPath>
      <Thresholds direction="up" stayAboveBelowTime="1">50 70</Thresholds>
    </DataSource>
  </DataSources>
</Project>
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixtureProject fixture;
    // The results folder is emptied after every run, so the project goes with each input.
    fixture.Run({{"project/project.xml", kProject},
                 {"results/alarms/pat1.alarms", std::string(reinterpret_cast<const char*>(data), size)}});
    return 0;
}
