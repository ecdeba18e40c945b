#include "evaluation/ResultSpool.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// The room tests give the temporary files, and what the spools' files take of it.
std::uint64_t g_room = std::numeric_limits<std::uint64_t>::max();
std::uint64_t g_taken = 0;

bool WriteAll(int fd, const char* data, std::size_t size) {
    if (size > g_room - std::min(g_room, g_taken)) return false;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    g_taken += size;
    return true;
}

}  // namespace

ResultSpool::ResultSpool() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (folder / "calvorin-spool-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    // Without its name the file goes when it is closed.
    if (m_fd >= 0) unlink(name.data());
}

ResultSpool::~ResultSpool() {
    if (m_fd < 0) return;
    close(m_fd);
    g_taken -= std::min(g_taken, m_inFile);
}

void ResultSpool::LimitTemporaryRoom(std::uint64_t bytes) { g_room = bytes; }

void ResultSpool::Keep() {
    std::string lines = std::move(m_lines).str();
    m_lines.str(std::string());
    // Once a line waits in memory, every later one does too, so that they stay in order.
    if (m_fd >= 0 && m_inMemory.empty()) {
        if (WriteAll(m_fd, lines.data(), lines.size())) {
            m_inFile += lines.size();
            return;
        }
        // A part of these lines may have gone in: its room goes back to the other
        // files. Only the first m_inFile bytes are ever read, whether this works or not.
        [[maybe_unused]] const int freed = ftruncate(m_fd, static_cast<off_t>(m_inFile));
    }
    if (m_inMemory.empty())
        m_inMemory = std::move(lines);
    else
        m_inMemory += lines;
}

void ResultSpool::MoveTo(const std::string& filename, IfNotWritten ifNotWritten) {
    OutputFile file(filename, ifNotWritten);
    if (!file.IsOpen()) return;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(m_inFile, 1 << 16)));
    for (std::uint64_t at = 0; at < m_inFile;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(m_inFile - at, buffer.size()));
        const ssize_t n = pread(m_fd, buffer.data(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The lines cannot be read back: the file would lack them.
            file.Stream().setstate(std::ios::badbit);
            break;
        }
        file.Stream().write(buffer.data(), n);
        at += static_cast<std::uint64_t>(n);
    }
    file.Stream() << m_inMemory;
    file.Close();
}
