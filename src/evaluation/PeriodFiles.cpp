/*
 * Writes a patient's period lists, and a results object's period tables per SPH and SOP, as text
 * files. Each file goes through an OutputFile that warns when it is not written. A list is
 * streamed whole, with the stream operator that base/Period.h declares for it. A table is walked
 * over the project's SPH and SOP lists, so its two outer levels must be at least that large.
 */
#include "evaluation/PeriodFiles.h"

#include <cstddef>
#include <ostream>

#include "base/OutputFile.h"
#include "base/Period.h"
#include "config/AnalysisProject.h"

namespace {

void WritePeriodList(const std::string& filename, const vec<TimePeriod>& periods) {
    OutputFile file(filename, IfNotWritten::Warn);
    file.Stream() << periods;
    file.Close();
}

void WritePeriodTable(const std::string& filename, const vec<vec<vec<TimePeriod> > >& table) {
    OutputFile out(filename, IfNotWritten::Warn);
    // A file that did not open is skipped; OutputFile has already issued the warning.
    if (!out.IsOpen()) return;
    std::ostream& file = out.Stream();
    for (std::size_t h = 0; h < project.SPHs.size(); ++h)
        for (std::size_t o = 0; o < project.SOPs.size(); ++o) {
            file << project.SPHs[h] << "\t" << project.SOPs[o] << "\t";
            // For SPH 600, SOP 1800 and the periods 10-20 and 30-40, the line is 600, a tab, 1800,
            // a tab and then "10-20;30-40;". An empty cell leaves only the two values and their
            // tabs.
            for (const TimePeriod& p : table[h][o]) file << p.startTime << "-" << p.endTime << ";";
            file << "\n";
        }
    out.Close();
}

}  // namespace

void WritePatientPeriods(const std::string& dir, const Patient& patient) {
    WritePeriodList(dir + "excludePeriods.txt", patient.excludePeriods);
    WritePeriodList(dir + "includePeriods.txt", patient.includePeriods);
    WritePeriodList(dir + "realSeizures.txt", patient.realSeizures);
}

void WritePeriodTables(const BasePredictionResults& results) {
    WritePeriodTable(results.dir + "interIctalPeriods.txt", results.interIctalPeriods);
    WritePeriodTable(results.dir + "usedSeizures.txt", results.usedSeizures);
}
