// What the data loop drives: every analyzer receives the processed blocks one
// after another and does its evaluation at the end.
#pragma once

#include "input/DataBlock.h"

class PredictionAnalyzer {
public:
    virtual ~PredictionAnalyzer() = default;
    virtual void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) = 0;
    virtual void StartAnalysis() = 0;
    virtual void FinishAnalysis() = 0;
};
