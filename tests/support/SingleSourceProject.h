// The global project of an analyzer test: one data source "SIM" with the given
// features (by abbreviation) and thresholds, SPH and SOP 0 and one FPRmax. With SPH
// and SOP 0 every alarm starts a warning of its own, booked false at the next signal.
#pragma once

#include <string>
#include <vector>

#include "support/ConfigFiles.h"

// A data source of the given type, features (by abbreviation) and thresholds.
inline DataSource MakeSource(const std::string& type, const std::vector<std::string>& features,
                             const vec<double>& thresholds) {
    DataSource ds;
    ds.type = type;
    for (const std::string& abbreviation : features) {
        Feature f;
        f.m_sAbbreviation = abbreviation;
        ds.featureSet.push_back(f);
    }
    ds.thresholds = thresholds;
    return ds;
}

inline void UseSingleSource(const std::vector<std::string>& features, const vec<double>& thresholds) {
    ResetProject();
    project.dataSources.push_back(MakeSource("SIM", features, thresholds));
    project.SPHs = {0};
    project.SOPs = {0};
    project.FPRmaxs = {1};
    project.constraints = 1;
}
