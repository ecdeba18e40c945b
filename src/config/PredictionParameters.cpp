/*
 * Answers the name checks and reads for the two prediction parameters, using the shared name
 * constants; a duration value is trimmed before ReadDuration reads it, with negatives refused.
 */
#include "config/PredictionParameters.h"

#include "base/helpers.h"

bool IsPredictionParameterName(const std::string& name) {
    return name == kCombinationWindowLength || name == kMinCombinationDistance;
}

std::string PredictionParameterNames() {
    return "\"" + std::string(kCombinationWindowLength) + "\" and \"" + kMinCombinationDistance + "\"";
}

// Only the whole trimmed value counts, and the comparison is exact, so "sop" or "SOP1" is not the
// SOP window.
bool IsSOPWindow(const PredictionParameter& parameter) { return trim(parameter.value) == "SOP"; }

time_t ReadCombinationDuration(const PredictionParameter& parameter, const std::string& file) {
    return ReadDuration(trim(parameter.value), "\"" + parameter.name + "\" of the PredictionParameters in " + file,
                        Negative::Refused);
}
