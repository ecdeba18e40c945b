#include "evaluation/ResultSpool.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "base/OutputFile.h"
#include "evaluation/ParameterSet.h"

ResultSpool::ResultSpool() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (folder / "calvorin-spool-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    m_out.open(name.data(), std::ios::binary | std::ios::trunc);
    m_in.open(name.data(), std::ios::binary);
    // Both streams keep the file open; without its name it goes when they close.
    unlink(name.data());
    close(fd);
}

void ResultSpool::MoveTo(const std::string& filename, IfNotOpened ifNotOpened) {
    m_out.flush();
    const bool complete = !m_out.fail();
    const bool empty = m_out.tellp() <= 0;
    std::ofstream file = OpenOutputFile(filename, ifNotOpened);
    if (!file.is_open()) return;
    if (!complete) analyzeLog.error("File " + filename + " could not be written completely!");
    // From the start each time: a file may be written more than once. Copying no
    // characters through rdbuf would count as a failed write.
    m_in.clear();
    m_in.seekg(0);
    if (!empty) file << m_in.rdbuf();
    CloseResultFile(file, filename);
}
