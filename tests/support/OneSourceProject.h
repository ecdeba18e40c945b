// The project that the analyzer tests start from: one data source "SIM" with the
// given features and thresholds, SPH 10 and SOP 20; the tests add what they need.
#pragma once

#include <string>
#include <utility>

#include "config/AnalysisProject.h"
#include "support/ConfigFiles.h"

inline void SetOneSourceProject(const vec<std::string>& abbreviations, vec<double> thresholds) {
    ResetProject();
    DataSource ds;
    ds.type = "SIM";
    ds.thresholds = std::move(thresholds);
    for (const std::string& abbr : abbreviations) {
        Feature feature;
        feature.m_sAbbreviation = abbr;
        ds.featureSet.push_back(feature);
    }
    project.dataSources.push_back(ds);
    project.SPHs = {10};
    project.SOPs = {20};
}
