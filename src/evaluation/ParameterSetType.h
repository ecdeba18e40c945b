// Which of the three tables of a results object a parameter set is: the parameters
// and the file writers ask it, so it stands apart from both.
#pragma once

enum ParameterSetType { EntireSet = 0, BestThresholdsSet = 1, BestFeaturesSet = 2, Undefined = 3 };
