// Small tools for the configuration reader tests: a reader on an XML text and a
// clean global project.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/XmlReader.h"
#include "config/AnalysisProject.h"
#include "support/ChildProcess.h"

struct XmlText {
    explicit XmlText(const std::string& text) : reader(text, "memory.xml") {}
    xml::Reader reader;
};

// Reader on `text`, moved onto the first node named `name` (start tags only).
inline std::unique_ptr<XmlText> ReaderAt(const std::string& text, const std::string& name) {
    auto x = std::make_unique<XmlText>(text);
    while (xml::Advance(x->reader))
        if (xml::Name(x->reader) == name && xml::OnStartTag(x->reader)) break;
    return x;
}

// The same elements as `laidOut` (a file laid out with line breaks) in other layouts,
// which must read alike: without white space between any two tags; with a comment
// and a processing instruction between every two tags; and with a comment line after
// every line that ends with a tag, so also inside values written over several lines.
inline std::vector<std::string> OtherLayouts(const std::string& laidOut) {
    const std::string joined = std::regex_replace(laidOut, std::regex(R"(>\s+<)"), "><");
    return {joined, std::regex_replace(joined, std::regex("><"), "><!-- note --><?editor fold?><"),
            std::regex_replace(laidOut, std::regex(">\n"), ">\n  <!-- note -->\n")};
}

// The global project as before any file was read.
inline void ResetProject() {
    project.dataProcessors.clear();
    project.projectType = OfflineOptimizing;
    project.constraintType = constrainFPR;
    project.dataSources.clear();
    project.resultsPath.clear();
    project.infoPath.clear();
    project.saveExhaustiveResults = false;
    project.saveBreakthroughs = false;
    project.maximumGap = 0;
    project.maximumBlockLength = 0;
    project.FPRmaxs.clear();
    project.TFWmaxs.clear();
    project.SOPs.clear();
    project.SPHs.clear();
    project.constraints = 0;
    project.timeBeforeSeizure = 0;
    project.timeAfterSeizure = 0;
    project.predictionParameters.clear();
}

// A data source of the type with one feature per abbreviation (the file extension
// after a blank, where one is given: "f1 .a.txt") and the thresholds.
inline DataSource SourceWithFeatures(const std::string& type, const std::vector<std::string>& features,
                                     vec<double> thresholds) {
    DataSource ds;
    ds.type = type;
    for (const std::string& f : features) {
        Feature feature;
        const std::string::size_type blank = f.find(' ');
        feature.m_sAbbreviation = f.substr(0, blank);
        if (blank != std::string::npos) feature.m_sFileExtension = f.substr(blank + 1);
        ds.featureSet.push_back(feature);
    }
    ds.thresholds = std::move(thresholds);
    return ds;
}
