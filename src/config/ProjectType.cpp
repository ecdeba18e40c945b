/*
 * Holds one constant row per project type and answers every per-type question by indexing that
 * table with the enumeration value. Lookup by value relies on row i describing type i, and a
 * compile-time check enforces that together with the rules tying kept results, the combined step
 * and the direct step. Lookup by configuration text scans the rows in order; the Online row, whose
 * text is empty, is reached only through its enumeration value. The predicates at the end each
 * read one column of a row.
 */
#include "config/ProjectType.h"

#include <array>
#include <cstddef>

namespace {

using enum Driving;
using enum ResultsParameter;
using enum AcceptedConstraints;
using enum ThresholdSlot;

// One row per type, in the order of the enumeration.
constexpr std::array<ProjectTypeRow, 15> kRows{{
    // type                         configuration text               param  driving         kept   comb   direct constraints    timeBefore slot
    {OfflineOptimizing,             "OfflineOptimizing",             Plain, DataLoop,       false, false, false, SomeFPRmaxes,  true,       Threshold},
    {OfflineTesting,                "OfflineTesting",                Plain, DataLoop,       false, false, false, SomeFPRmaxes,  true,       Threshold},
    {OnlineOptimizing,              "OnlineOptimizing",              Plain, DataLoop,       false, false, false, Any,           false,      Threshold},
    {OnlineOptimizingDovid,         "OnlineOptimizingDovid",         Dovid, DataLoop,       false, false, false, Any,           false,      Threshold},
    {OnlineOptimizingQuandel,       "OnlineOptimizingQuandel",       Plain, DataLoop,       false, false, false, Any,           false,      Threshold},
    {OnlineTesting,                 "OnlineTesting",                 Plain, DataLoop,       false, false, false, SomeFPRmaxes,  false,      Threshold},
    {DiffOptimizing,                "DiffOptimizing",                Plain, DataLoop,       false, false, false, Any,           false,      Threshold},
    {Online,                        "",                              Plain, None,           false, false, false, Any,           false,      Threshold},
    {CombinedOptimizingOr,          "CombinedOptimizingOr",          Plain, DataLoop,       true,  true,  false, OneFPRmax,     false,      Threshold},
    {CombinedOptimizingAnd,         "CombinedOptimizingAnd",         Plain, DataLoop,       true,  true,  false, OneFPRmax,     false,      Threshold},
    {DirectCombinedOptimizingOr,    "DirectCombinedOptimizingOr",    Plain, DataLoop,       true,  true,  true,  OneFPRmax,     false,      Threshold},
    {DirectCombinedOptimizingAnd,   "DirectCombinedOptimizingAnd",   Plain, DataLoop,       true,  true,  true,  OneFPRmax,     false,      Threshold},
    {AlarmTesting,                  "AlarmTesting",                  Plain, StartAndFinish, false, false, false, SomeFPRmaxes,  false,      Threshold},
    {CircadianPredictionOptimizing, "CircadianPredictionOptimizing", Plain, DataLoop,       true,  false, false, Any,           false,      Pair},
    {VigilancePredictionOptimizing, "VigilancePredictionOptimizing", Plain, DataLoop,       true,  false, false, Any,           false,      Pair},
}};

// What the patient loop relies on, checked for every row a new type adds.
constexpr bool RowsHoldTogether() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const ProjectTypeRow& row = kRows[i];
        // ProjectTypeRowOf indexes the table by the enumeration value, so a row inserted out of
        // order fails here.
        if (static_cast<std::size_t>(row.type) != i) return false;
        // Kept results are held as results of plain parameters.
        if (row.keepsResults && row.parameter != Plain) return false;
        // The combined step works on the kept results of the first two data sources.
        if (row.combined && (!row.keepsResults || row.driving != DataLoop)) return false;
        // The direct flag only narrows the combined step, so it cannot stand without it.
        if (row.direct && !row.combined) return false;
    }
    return true;
}
// Evaluated while compiling, so a table edit that breaks one of these rules stops the build
// instead of the run.
static_assert(RowsHoldTogether(), "a project type row breaks what the patient loop relies on");

}  // namespace

// Indexing by value is sound only because the static_assert proves kRows[i].type == i for all 15
// rows.
const ProjectTypeRow& ProjectTypeRowOf(ProjectType type) { return kRows[static_cast<std::size_t>(type)]; }

const ProjectTypeRow* FindProjectType(const std::string& text) {
    // Without this guard an empty configuration text would match the Online row.
    if (text.empty()) return nullptr;
    for (const ProjectTypeRow& row : kRows)
        if (text == row.text) return &row;
    return nullptr;
}

std::string ProjectTypeText(ProjectType type) { return ProjectTypeRowOf(type).text; }

std::string SupportedProjectTypes() {
    std::string list;
    for (const ProjectTypeRow& row : kRows) {
        // Skips the Online row; the first two rows give "OfflineOptimizing, OfflineTesting", since
        // the separator is added only once the list is not empty.
        if (*row.text == '\0') continue;
        if (!list.empty()) list += ", ";
        list += row.text;
    }
    return list;
}

bool IsCombinedType(ProjectType type) { return ProjectTypeRowOf(type).combined; }

// AlarmTesting is driven by StartAndFinish, so it gives results without reading feature data.
bool ReadsFeatureData(ProjectType type) { return ProjectTypeRowOf(type).driving == DataLoop; }

// Online is the only row with driving None.
bool GivesResults(ProjectType type) { return ProjectTypeRowOf(type).driving != None; }
