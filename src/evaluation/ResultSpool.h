// A result file whose lines are ready long before the results are written: they
// wait in an unnamed temporary file, and the result file is opened and filled
// only where the run writes its results, so that it appears (or cannot be
// opened) at the same point of the run as a file written in one go. Where no
// temporary file can be made, or the temporary folder fills up, the lines wait in
// memory instead: the result file is the same either way, and it is not opened
// before all its lines are kept somewhere.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "base/OutputFile.h"

class ResultSpool {
public:
    // Creates the temporary file in the temporary folder (TMPDIR or /tmp); it has
    // no name and vanishes with the process, however the run ends.
    ResultSpool();
    ~ResultSpool();
    ResultSpool(const ResultSpool&) = delete;
    ResultSpool& operator=(const ResultSpool&) = delete;

    // Adds the lines that write(stream) writes behind those added before. The
    // stream is the same at every call, so settings such as the precision carry
    // over from one call to the next as in one file.
    template <class Write>
    void Add(Write write) {
        write(m_lines);
        Keep();
    }

    // Opens filename as a result file of that kind is opened and copies all the
    // lines there, at every call.
    void MoveTo(const std::string& filename, IfNotWritten ifNotWritten = IfNotWritten::Error);

    // For tests: from now on the temporary files of all spools together take no
    // more than bytes, and a write beyond fails as it does in a full folder.
    static void LimitTemporaryRoom(std::uint64_t bytes);

private:
    // Moves the lines just written to the temporary file, or to memory.
    void Keep();

    int m_fd = -1;                 // the temporary file, -1 without one
    std::uint64_t m_inFile = 0;    // the first lines, complete in the temporary file
    std::string m_inMemory;        // the lines after them, once the file took no more
    std::ostringstream m_lines;    // the lines of the current Add
};
