// A result file whose lines are ready long before the results are written: they
// wait in an unnamed temporary file, and the result file is opened and filled
// only where the run writes its results, so that it appears (or cannot be
// opened) at the same point of the run as a file written in one go.
#pragma once

#include <fstream>
#include <string>

class ResultSpool {
public:
    // Creates the temporary file in the temporary folder (TMPDIR or /tmp); it has
    // no name and vanishes with the process, however the run ends.
    ResultSpool();
    ResultSpool(const ResultSpool&) = delete;
    ResultSpool& operator=(const ResultSpool&) = delete;

    // False when no temporary file could be made; the lines then have to be
    // written in one go.
    bool IsOpen() const { return m_out.is_open() && m_in.is_open(); }
    std::ofstream& Stream() { return m_out; }

    // Opens filename as every result file is opened (one that cannot be opened
    // ends the run) and copies the lines there; a spool that could not hold them
    // all ends the run as a file that could not be written completely.
    void MoveTo(const std::string& filename);

private:
    std::ofstream m_out;
    std::ifstream m_in;
};
