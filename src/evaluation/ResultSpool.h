// A result file whose lines are ready long before the results are written: they
// wait in an unnamed temporary file, and the result file is opened and filled
// only where the run writes its results, so that it appears (or cannot be
// opened) at the same point of the run as a file written in one go.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

#include "base/OutputFile.h"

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
    // ends the run, or with IfNotOpened::Warn is reported and left out) and copies
    // the lines there, all of them at every call; a spool that could not hold them
    // all ends the run as a file that could not be written completely.
    void MoveTo(const std::string& filename, IfNotOpened ifNotOpened = IfNotOpened::Error);

    // N spools, all open, or none (all reset) when one cannot be made.
    template <std::size_t N>
    static bool OpenAll(std::array<std::unique_ptr<ResultSpool>, N>& spools) {
        for (auto& spool : spools) spool = std::make_unique<ResultSpool>();
        for (auto& spool : spools)
            if (!spool->IsOpen()) {
                for (auto& s : spools) s.reset();
                return false;
            }
        return true;
    }

private:
    std::ofstream m_out;
    std::ifstream m_in;
};
