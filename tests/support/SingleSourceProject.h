// The global project of an analyzer test: one data source "SIM" with the given
// features (by abbreviation) and thresholds, SPH and SOP 0 and one FPRmax. With SPH
// and SOP 0 every alarm starts a warning of its own, booked false at the next signal.
#pragma once

#include <string>
#include <vector>

#include "support/ConfigFiles.h"

inline void UseSingleSource(const std::vector<std::string>& features, const vec<double>& thresholds) {
    ResetProject();
    DataSource ds;
    ds.type = "SIM";
    for (const std::string& abbreviation : features) {
        Feature f;
        f.m_sAbbreviation = abbreviation;
        ds.featureSet.push_back(f);
    }
    ds.thresholds = thresholds;
    project.dataSources.push_back(ds);
    project.SPHs = {0};
    project.SOPs = {0};
    project.FPRmaxs = {1};
    project.constraints = 1;
}
