/*
 * Keeps a smoother's window length in seconds, output switch, file extension and output directory;
 * processing leaves every block untouched and reports success, and writing does nothing.
 */
#include "MedianSmoother.h"

#include "Patient.h"

MedianSmoother::MedianSmoother(time_t windowLengthInSec, bool shouldWriteToFile, const std::string& fileExtension,
                               const std::string& outputDir)
    : m_iWindowLengthInSec(windowLengthInSec),
      m_shouldWriteToFile(shouldWriteToFile),
      m_fileExtension(fileExtension),
      m_outputDir(outputDir) {}

// Owns each stream in m_files and deletes it here.
MedianSmoother::~MedianSmoother() {
    for (std::ofstream* f : m_files) delete f;
}

bool MedianSmoother::ProcessDataBlock(Patient, DataBlock&, DataBlock&, DataBlock&, const std::string&) {
    return true;  // smoothing comes with the data reader
}

void MedianSmoother::WriteDataBlockToFiles(DataBlock&, std::string) {}
