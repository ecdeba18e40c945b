// Every file the program writes goes through OutputFile: it is opened, written and
// closed here and checked after its last write, and a file that cannot be opened or
// written in full is handled as its kind asks, each way written once. A file that
// was not written is remembered, so that the run's exit status can tell
// (ReportUnwrittenFiles).
#pragma once

#include <fstream>
#include <ostream>
#include <string>

enum class IfNotWritten {
    // "File <name> could not be opened for write access!" or "File <name> could not
    // be written completely!" as an error of the log, which ends the run: the result
    // files and the period lists of the patient loop.
    Error,
    // The same line as a warning of the log; the run goes on without the file, so
    // that the other results are still written, and ends with exit status 1 once
    // every patient is done: the files the analyzers write beside their results.
    Warn,
    // Nothing is reported at the time; the end of the run counts the file like one
    // with a warning.
    Quiet,
};

class OutputFile {
public:
    // Opens filename for writing, replacing it or appending to it. With a
    // notOpened message, that text is the error or warning for a file that cannot
    // be opened. A file that cannot be opened takes nothing; a file of that name
    // from before is removed, or, where that fails too, the message says it is left.
    OutputFile(std::string filename, IfNotWritten ifNotWritten, bool append = false, std::string notOpened = "");
    // A file still open here was not closed by the run, which ends through exit:
    // it is closed, and removed when it could not take everything, without a
    // message (see Close).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return m_file.is_open(); }
    std::ostream& Stream() { return m_file; }

    // Hands everything written so far to the system and checks that it was taken:
    // for a file that stays open between writes.
    void Flush();
    // Writes what is left and closes the file. One that could not take everything,
    // at any write, flush or at the close itself, is removed (unless it is no plain
    // file, such as a device or a link) and handled as its kind asks. Closing again
    // does nothing. Every file a run writes is closed here before the run ends.
    void Close();

private:
    void Cut();
    void Failed(const std::string& message);

    std::string m_filename;
    IfNotWritten m_ifNotWritten;
    bool m_append;
    std::ofstream m_file;
};

// After the last patient: a run in which a file could not be opened or written in
// full ends here with an error naming how many files and the first of them.
void ReportUnwrittenFiles();

// Removes the file or the symbolic link (never what it points to) an earlier run left
// under this name; ends the run when it cannot, or when a folder or anything else
// stands there.
void RemoveEarlierFile(const std::string& filename);

// Writes v with its output operator into filename, replacing or appending.
template <class T>
void ToFile(const T& v, std::string filename, bool append) {
    OutputFile out(std::move(filename), IfNotWritten::Error, append);
    out.Stream() << v;
    out.Close();
}
