// Block filters applied to every block before the analyzer sees it.
#pragma once

#include <string>

#include "input/DataBlock.h"
struct Patient;

class DataProcessor {
public:
    virtual bool ProcessDataBlock(Patient patient, DataBlock& currentDataBlock, DataBlock& lastDataBlock,
                                  DataBlock& result, const std::string& outputBaseDir) = 0;
    virtual ~DataProcessor() = default;
    // Closes the files it writes, once the blocks it was given are done (a failure
    // is reported as the files' kind asks); the next block opens them anew.
    virtual void CloseFiles() {}
};
