// The causal running median over a window of seconds; a block that follows the
// previous one closely continues its window, so the smoothed series has no seam.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "base/OutputFile.h"
#include "input/DataProcessor.h"
#include "base/helpers/svector.h"

class MedianSmoother : public DataProcessor {
public:
    MedianSmoother(time_t windowLengthInSec, bool shouldWriteToFile, const std::string& fileExtension,
                   const std::string& outputDir);
    bool ProcessDataBlock(Patient patient, DataBlock& currentDataBlock, DataBlock& lastDataBlock, DataBlock& result,
                          const std::string& outputBaseDir) override;
    ~MedianSmoother() override;
    void CloseFiles() override;

    // Whether windows of up to 64 samples without NaN slide by rank with AVX2 on a
    // machine that has it (the default); turned off, every window is kept sorted,
    // as on a machine without AVX2. The medians are the same either way.
    static void AllowRankedWindows(bool allow);

    void WriteDataBlockToFiles(DataBlock& db, std::string outputBaseDir);

    time_t m_iWindowLengthInSec;
    bool m_shouldWriteToFile;
    vec<std::string> m_currentFilenames;
    vec<OutputFile*> m_files;
    const std::string m_fileExtension;
    const std::string m_outputDir;

private:
    static constexpr std::size_t kLineRoom = 64;  // a time, a tab, a value and a line feed fit
    std::string m_text;                           // the lines of one column while they are written
};
