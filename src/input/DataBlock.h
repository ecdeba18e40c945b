// Blocks: a stretch of connected samples of every feature of one data source,
// or the threshold-crossing times found in such a stretch, with the header that
// says where it comes from.
#pragma once

#include <ctime>
#include <string>

#include "base/helpers/AlarmList.h"
#include "base/helpers/svector.h"

template <class T>
class AnalysisBlock {
public:
    int source = 0;
    vec<T> data;
    vec<std::string> fileNames;
    int fileNr = -1;
    bool startOfPeriod = false;
    time_t startTime = 0;
    time_t endTime = 0;
    time_t sampleDistance = 0;

    // Takes over the header of another block, leaving data and startOfPeriod alone.
    template <class U>
    void CopyInformationFrom(const AnalysisBlock<U>& block) {
        source = block.source;
        startTime = block.startTime;
        endTime = block.endTime;
        sampleDistance = block.sampleDistance;
        fileNr = block.fileNr;
        fileNames = block.fileNames;
    }

    // Takes over the header and the values of block without copying the values;
    // block is left with this block's former columns, emptied.
    void TakeOver(AnalysisBlock& block) {
        CopyInformationFrom(block);
        startOfPeriod = block.startOfPeriod;
        data.swap(block.data);
        for (T& column : block.data) column.clear();
    }
};

struct BreakThroughs {
    // times[k]: the crossing times found for the data source's k-th threshold.
    vec<AlarmList> times;
};

typedef AnalysisBlock<vec<double> > DataBlock;
typedef AnalysisBlock<BreakThroughs> BreakthroughBlock;
