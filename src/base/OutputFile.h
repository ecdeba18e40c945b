// Every file the program writes is opened here. Files differ only in what one that
// cannot be opened does to the run, and each such behaviour is written once.
#pragma once

#include <fstream>
#include <string>

enum class IfNotOpened {
    // "File <name> could not be opened for write access!" on standard output and
    // standard error, without the log's time and prefix, and exit status 1: the
    // period lists of the patient loop.
    Exit,
    // The same line as an error of the log, which ends the run: the result files.
    Error,
    // The same line as a warning of the log; the run goes on without the file: the
    // files the analyzers write beside their results.
    Warn,
    // Nothing is reported and the run goes on without the file.
    Ignore,
};

// Opens filename for writing, replacing it or appending to it. A file that cannot
// be opened is handled as ifNotOpened says; the stream that comes back then is
// closed and takes nothing.
std::ofstream OpenOutputFile(const std::string& filename, IfNotOpened ifNotOpened, bool append = false);

// Writes v with its output operator into filename, replacing or appending.
template <class T>
void ToFile(const T& v, std::string filename, bool append) {
    std::ofstream out = OpenOutputFile(filename, IfNotOpened::Exit, append);
    out << v;
}
