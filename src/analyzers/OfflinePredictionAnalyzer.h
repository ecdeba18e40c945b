// The common base of the offline analyzers: instead of replaying alarms through
// prediction systems, they collect the threshold crossings of every block, work
// out the inter-ictal periods and the periods around usable seizures once all
// data are read, and then sort every crossing against these periods, one feature
// at a time, so that only one feature's bookings are alive at once.
#pragma once

#include <ctime>
#include <functional>

#include "input/DataBlock.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/Parameter.h"
#include "config/Patient.h"
#include "analyzers/PredictionAnalyzer.h"
#include "evaluation/PredictionResults.h"
#include "base/helpers/svector.h"

class OfflinePredictionAnalyzer : public PredictionAnalyzer {
public:
    // Neither the patient nor the results are owned.
    OfflinePredictionAnalyzer(Patient& patient, PredictionResults<Parameter>* results);
    ~OfflinePredictionAnalyzer() override = default;

    // Appends the crossings of the new block as one breakthrough block to the
    // results; a block that does not start before its end adds nothing. The last
    // block plays no part: a crossing between two blocks is never found.
    void AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock& lastDataBlock);

    // Appends, per SPH and SOP, the inter-ictal periods, the periods around the
    // used seizures and the used seizures themselves. Runs once, after the last
    // block (the complete periods are final only then) and after Resize.
    void AnalysePeriods();

    // Books the crossings of one block as false alarms (in inter-ictal time) or
    // correct alarms (before a used seizure that starts within their occurrence
    // window), and passes over those that follow a booked alarm within its
    // SPH, SOP and time after seizure. Needs ResetAnalysisTime first.
    void CategorizeAlarms(BreakthroughBlock& bTBlock);
    // CategorizeAlarms for every crossing block in the order they were read, with
    // the log lines that frame the step.
    void CategorizeAllAlarms();
    // The same for the crossings of feature f only, without log lines.
    void CategorizeFeature(size_t f);

protected:
    // The steps of the finish that categorise: prepare (given) and then the
    // categorisation, per feature before its results, and the release of its
    // memory after them.
    void SetCategorizingSteps(OptimizerSteps& steps, std::function<void()> prepare);
    // Set by tests only: every feature categorised before the results of the
    // first, and every booking kept to the end. What comes out must not differ from
    // the course one feature at a time, which the tests compare.
    bool m_allFeaturesAtOnce = false;

    // Shapes m_analysisTime like the entire set of the results' data source, with
    // no alarm booked anywhere.
    void ResetAnalysisTime();

    const Patient& m_patient;
    PredictionResults<Parameter>* m_results;
    // [feature][SPH][SOP][constraint][threshold], shaped like the entire set: the
    // time up to which crossings are passed over, -1 while no alarm was booked.
    vec<vec<vec<vec<vec<time_t> > > > > m_analysisTime;

private:
    // The period tables of every SPH and SOP as lookups.
    struct Lookups {
        vec<vec<PeriodLookup> > interIctal, prePostIctal, usedStarts;
    };
    Lookups MakeLookups() const;
    void CategorizeAlarms(const BreakthroughBlock& bTBlock, size_t f, const Lookups& lookups);
};
