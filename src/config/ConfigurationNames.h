// The names the walks over "project.xml", "features.xml" and "patients.xml" read, and
// the layout of each file: where each element stands, how often, and what it must hold.
// A walk names every element and attribute it reads through InProject, InFeatures or
// InPatients, which do not compile for a name missing here; every other name in those
// files gets a warning that it is passed over. A new setting is its entry here and the
// walk's code that reads it; docs/projects.md shows the same layout.
#pragma once

#include "base/XmlVocabulary.h"

namespace configuration_names {

using enum Occurs;
using enum Misplaced;

inline constexpr XmlElementNames kProjectFile[] = {
    {.element = "Project",
     .attributes = {"type", "timeBeforeSeizure", "timeAfterSeizure", "maximumGap", "maximumBlockLength",
                    "saveExhaustiveResults", "saveBreakthroughs", "maximumBlockDistance"}},
    // Several add up.
    {.element = "DataSources", .parents = {"Project"}},
    // Outside <DataSources> the run would analyse nothing of it.
    {.element = "DataSource", .attributes = {"type", "name"}, .parents = {"DataSources"}, .misplaced = Refused},
    {.element = "FilesPath", .parents = {"DataSource"}, .occurs = Once},
    {.element = "Thresholds", .attributes = {"direction", "stayAboveBelowTime"}, .parents = {"DataSource"},
     .occurs = Once},
    {.element = "ResultsPath", .parents = {"Project"}, .occurs = Once},
    {.element = "InfoPath", .parents = {"Project"}, .occurs = Once},
    {.element = "FPRmaxs", .parents = {"Project"}, .occurs = Once},
    {.element = "TFWmaxs", .parents = {"Project"}, .occurs = Once},
    {.element = "SOPs", .parents = {"Project"}, .occurs = Once},
    {.element = "SPHs", .parents = {"Project"}, .occurs = Once},
    {.element = "PredictionParameters", .parents = {"Project"}, .occurs = Once},
    // Each name once in its parent: the walk checks that, by the name.
    {.element = "Parameter", .attributes = {"name"}, .parents = {"PredictionParameters", "DataProcessor"}},
    {.element = "DataProcessors", .parents = {"Project"}, .occurs = Once},
    {.element = "DataProcessor", .attributes = {"name"}, .parents = {"DataProcessors"}},
};

inline constexpr XmlElementNames kFeaturesFile[] = {
    {.element = "DataSources"},
    // Several of one type: the first is the definition.
    {.element = "DataSource", .attributes = {"type", "maxValue", "minValue"}, .parents = {"DataSources"}},
    {.element = "Feature", .attributes = {"columnsBefore", "columnsAfter"}, .parents = {"DataSource"}},
    {.element = "Abbreviation", .parents = {"Feature"}, .occurs = Once},
    {.element = "FileExtension", .parents = {"Feature"}, .occurs = Once},
};

// A period element anywhere else would be read into another container, merged with a
// neighbour or lost, so each of them is refused there.
inline constexpr XmlElementNames kPatientsFile[] = {
    {.element = "Patients"},
    {.element = "Patient", .attributes = {"number"}, .parents = {"Patients"}, .misplaced = Refused},
    {.element = "Subfolder", .parents = {"Patient"}, .occurs = Once},
    {.element = "ResultsSubfolder", .parents = {"Patient"}, .occurs = Once},
    {.element = "FeatureFiles", .attributes = {"type"}, .parents = {"Patient"}, .occurs = Once},
    {.element = "RealSeizurePeriods", .parents = {"Patient"}, .misplaced = Refused},
    {.element = "ExcludePeriods", .parents = {"Patient"}, .misplaced = Refused},
    {.element = "IncludePeriods", .parents = {"Patient"}, .misplaced = Refused},
    // Several groups of a container add up.
    {.element = "Periods", .attributes = {"format", "startOffset", "endOffset"},
     .parents = {"RealSeizurePeriods", "ExcludePeriods", "IncludePeriods"}, .misplaced = Refused},
    {.element = "Period", .parents = {"Periods"}, .misplaced = Refused, .holds = {"Start", "End"}},
    {.element = "Start", .parents = {"Period"}, .occurs = Once, .misplaced = Refused},
    {.element = "End", .parents = {"Period"}, .occurs = Once, .misplaced = Refused},
};

}  // namespace configuration_names

inline constexpr XmlVocabulary kProjectFileNames{configuration_names::kProjectFile};
inline constexpr XmlVocabulary kFeaturesFileNames{configuration_names::kFeaturesFile};
inline constexpr XmlVocabulary kPatientsFileNames{configuration_names::kPatientsFile};

// An element's name, or the name of one of its attributes, as the walk reads it.
consteval const char* InProject(const char* element) { return kProjectFileNames.Element(element); }
consteval const char* InProject(const char* element, const char* attribute) {
    return kProjectFileNames.Attribute(element, attribute);
}
consteval const char* InFeatures(const char* element) { return kFeaturesFileNames.Element(element); }
consteval const char* InFeatures(const char* element, const char* attribute) {
    return kFeaturesFileNames.Attribute(element, attribute);
}
consteval const char* InPatients(const char* element) { return kPatientsFileNames.Element(element); }
consteval const char* InPatients(const char* element, const char* attribute) {
    return kPatientsFileNames.Attribute(element, attribute);
}
