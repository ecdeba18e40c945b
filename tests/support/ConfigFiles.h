// Small tools for the configuration reader tests: a reader on an XML text and a
// clean global project.
#pragma once

#include <gtest/gtest.h>
#include <libxml++/parsers/textreader.h>

#include <memory>
#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "support/ChildProcess.h"

// libxml2 reads from the caller's buffer, so the text lives beside the reader.
struct XmlText {
    explicit XmlText(std::string t)
        : text(std::move(t)), reader(reinterpret_cast<const unsigned char*>(text.data()), text.size()) {}
    std::string text;
    xmlpp::TextReader reader;
};

// Reader on `text`, moved onto the first node named `name` (start tags only).
inline std::unique_ptr<XmlText> ReaderAt(const std::string& text, const std::string& name) {
    auto x = std::make_unique<XmlText>(text);
    while (x->reader.read())
        if (x->reader.get_name() == name && x->reader.get_node_type() == xmlpp::TextReader::Element) break;
    return x;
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
