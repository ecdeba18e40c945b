/*
 * Sizes each of the four period tables to SPHs rows of SOPs entries; the feature, constraint and
 * threshold counts are not used here.
 */
#include "evaluation/BasePredictionResults.h"

void BasePredictionResults::Resize(int, int SPHs, int SOPs, int, int) {
    interIctalPeriods.resize(SPHs);
    prePostIctalPeriods.resize(SPHs);
    usedSeizures.resize(SPHs);
    unusedSeizures.resize(SPHs);
    for (int h = 0; h < SPHs; ++h) {
        interIctalPeriods[h].resize(SOPs);
        prePostIctalPeriods[h].resize(SOPs);
        usedSeizures[h].resize(SOPs);
        unusedSeizures[h].resize(SOPs);
    }
}
