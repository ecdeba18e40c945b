// The project that the offline analyzer tests start from: one data source, SPH 10,
// SOP 20 and a time after seizure of 50, so that a seizure's window begins
// SPH + SOP = 30 s before it and a booked alarm at a passes over crossings up to
// a + 80.
#pragma once

#include <string>
#include <utility>

#include "config/AnalysisProject.h"
#include "support/ConfigFiles.h"

inline void SetOfflineProject(const vec<std::string>& abbreviations, vec<double> thresholds, time_t stay = 0) {
    ResetProject();
    DataSource ds;
    ds.type = "SIM";
    ds.thresholds = std::move(thresholds);
    ds.stayAboveBelowTime = stay;
    for (const std::string& abbr : abbreviations) {
        Feature feature;
        feature.m_sAbbreviation = abbr;
        ds.featureSet.push_back(feature);
    }
    project.dataSources.push_back(ds);
    project.SPHs = {10};
    project.SOPs = {20};
    project.timeBeforeSeizure = -1;
    project.timeAfterSeizure = 50;
}
