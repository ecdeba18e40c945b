#include "base/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Activity.h"
#include "base/Log.h"
#include "base/helpers.h"

namespace {

// The files of this run that could not be opened or written in full, in the order
// they failed; a later complete write of the same file takes it off again. Never
// destroyed: a run that ends through exit closes the files it still holds while
// the global objects are destroyed.
std::vector<std::string>& Unwritten() {
    static auto* files = new std::vector<std::string>();
    return *files;
}

// Only a plain file is removed: a link, a device or a folder in its place is the
// user's, and never this run's result.
bool RemovePlainFile(const std::string& filename) {
    struct stat status{};
    if (lstat(filename.c_str(), &status) != 0) return true;
    if (!S_ISREG(status.st_mode)) return true;
    return unlink(filename.c_str()) == 0;
}

}  // namespace

OutputFile::OutputFile(std::string filename, IfNotWritten ifNotWritten, bool append, std::string notOpened)
    : m_filename(std::move(filename)), m_ifNotWritten(ifNotWritten), m_append(append) {
    errno = 0;
    m_file.open(m_filename, std::ios::out | (append ? std::ios::app : std::ios::trunc));
    if (m_file.is_open()) return;
    Activity::PassOnFailedAllocation(errno);
    std::string message = notOpened.empty() ? "File " + m_filename + " could not be opened for write access!"
                                            : std::move(notOpened);
    // A file of an earlier run must not pass for this run's.
    if (!append && !RemovePlainFile(m_filename)) message += " An older file of that name is left in its place.";
    message += FolderNotMade(m_filename);
    Failed(message);
}

OutputFile::~OutputFile() {
    if (!m_file.is_open()) return;
    // Only a file the run ended without closing gets here (every other is closed
    // first): the log may be gone already, so a part is removed without a word.
    m_file.close();
    if (m_file.fail()) Cut();
}

void OutputFile::Flush() {
    if (!m_file.is_open()) return;
    errno = 0;
    m_file.flush();
    if (!m_file.fail()) return;
    Activity::PassOnFailedAllocation(errno);
    Failed("File " + m_filename + " could not be written completely!");
}

void OutputFile::Close() {
    if (!m_file.is_open()) return;
    errno = 0;
    m_file.close();
    if (m_file.fail()) {
        Activity::PassOnFailedAllocation(errno);
        Failed("File " + m_filename + " could not be written completely!");
        return;
    }
    std::vector<std::string>& unwritten = Unwritten();
    unwritten.erase(std::remove(unwritten.begin(), unwritten.end(), m_filename), unwritten.end());
}

void OutputFile::Cut() {
    // What it holds is only a part, whichever step failed; a file that was
    // appended to keeps what it held before.
    if (!m_append) RemovePlainFile(m_filename);
    std::vector<std::string>& unwritten = Unwritten();
    if (std::find(unwritten.begin(), unwritten.end(), m_filename) == unwritten.end()) unwritten.push_back(m_filename);
}

void OutputFile::Failed(const std::string& message) {
    if (m_file.is_open()) m_file.close();
    Cut();
    switch (m_ifNotWritten) {
        case IfNotWritten::Error:
            analyzeLog.error(message);
        case IfNotWritten::Warn:
            analyzeLog.warning(message);
            break;
        case IfNotWritten::Quiet:
            break;
    }
}

void RemoveEarlierFile(const std::string& filename) {
    struct stat status{};
    if (lstat(filename.c_str(), &status) != 0) return;
    // unlink takes a link itself away and never what it points to.
    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
        if (unlink(filename.c_str()) != 0)
            analyzeLog.error("File " + filename + " of an earlier run could not be removed: " + std::strerror(errno) +
                             "!");
        return;
    }
    analyzeLog.error(filename + " is " + (S_ISDIR(status.st_mode) ? "a folder" : "neither a file nor a link") +
                     ", but the run writes a file of that name when it has finished, and an earlier one must go "
                     "first: move it away!");
}

void ReportUnwrittenFiles() {
    const std::vector<std::string>& unwritten = Unwritten();
    if (unwritten.empty()) return;
    if (unwritten.size() == 1) analyzeLog.error("1 file could not be written in full: " + unwritten[0] + "!");
    analyzeLog.error(ToString(unwritten.size()) + " files could not be written in full; the first is " +
                     unwritten[0] + "!");
}
