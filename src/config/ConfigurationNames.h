// The names the walks over "project.xml", "features.xml" and "patients.xml" read. A walk
// names every element and attribute it reads through InProject, InFeatures or
// InPatients, which do not compile for a name missing here; every other name in those
// files gets a warning that it is passed over. A new setting is its entry here and the
// walk's code that reads it.
#pragma once

#include "base/XmlVocabulary.h"

namespace configuration_names {

inline constexpr XmlElementNames kProjectFile[] = {
    {"Project",
     {"type", "timeBeforeSeizure", "timeAfterSeizure", "maximumGap", "maximumBlockLength", "saveExhaustiveResults",
      "saveBreakthroughs", "maximumBlockDistance"}},
    {"DataSources"},
    {"DataSource", {"type", "name"}},
    {"FilesPath"},
    {"Thresholds", {"direction", "stayAboveBelowTime"}},
    {"ResultsPath"},
    {"InfoPath"},
    {"FPRmaxs"},
    {"TFWmaxs"},
    {"SOPs"},
    {"SPHs"},
    {"PredictionParameters"},
    {"Parameter", {"name"}},  // of PredictionParameters and of a DataProcessor
    {"DataProcessors"},
    {"DataProcessor", {"name"}},
};

inline constexpr XmlElementNames kFeaturesFile[] = {
    {"DataSources"},
    {"DataSource", {"type", "maxValue", "minValue"}},
    {"Feature", {"columnsBefore", "columnsAfter"}},
    {"Abbreviation"},
    {"FileExtension"},
};

inline constexpr XmlElementNames kPatientsFile[] = {
    {"Patients"},
    {"Patient", {"number"}},
    {"Subfolder"},
    {"ResultsSubfolder"},
    {"FeatureFiles", {"type"}},
    {"RealSeizurePeriods"},
    {"ExcludePeriods"},
    {"IncludePeriods"},
    {"Periods", {"format", "startOffset", "endOffset"}},
    {"Period"},
    {"Start"},
    {"End"},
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
