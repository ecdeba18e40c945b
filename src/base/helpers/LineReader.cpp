/*
 * Reads a file through one buffer that can grow. Next looks for each line feed with memchr between
 * m_begin and m_end, and calls Refill only when none is left. Refill moves the unfinished line to
 * the front and reads behind it, doubling the buffer when that line fills it. m_bufferOffset
 * counts the bytes dropped from the front, so Position stays right after each move. LineAt reads
 * with pread, which leaves the position Next reads from untouched.
 */
#include "base/helpers/LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

LineReader::LineReader(LineReader&& other) noexcept { *this = std::move(other); }

LineReader& LineReader::operator=(LineReader&& other) noexcept {
    if (this != &other) {
        Close();
        // Leaves other at -1, so its destructor does not close the descriptor taken over here.
        m_fd = std::exchange(other.m_fd, -1);
        m_buffer = std::move(other.m_buffer);
        m_begin = std::exchange(other.m_begin, 0);
        m_end = std::exchange(other.m_end, 0);
        m_bufferOffset = other.m_bufferOffset;
        m_eof = other.m_eof;
    }
    return *this;
}

bool LineReader::Open(const std::string& path) {
    Close();
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    if (m_buffer.size() < kInitialBuffer) m_buffer.resize(kInitialBuffer);
    m_begin = m_end = 0;
    m_bufferOffset = 0;
    m_eof = false;
    return true;
}

void LineReader::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_begin = m_end = 0;
    m_eof = true;
}

void LineReader::Rewind() {
    if (m_fd < 0) return;
    m_begin = m_end = 0;
    m_bufferOffset = 0;
    // A failed seek sets m_eof, so Next then finds nothing buffered and returns false.
    m_eof = ::lseek(m_fd, 0, SEEK_SET) != 0;
}

bool LineReader::Refill() {
    // Keep the unfinished line, move it to the front and read behind it.
    const std::size_t kept = m_end - m_begin;
    if (m_begin > 0) {
        if (kept > 0) std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
        m_bufferOffset += m_begin;
        m_begin = 0;
        m_end = kept;
    }
    if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);  // a line longer than the buffer
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (n > 0) {
            m_end += static_cast<std::size_t>(n);
            return true;
        }
        // A read broken by a signal is tried again instead of being taken as the end.
        if (n < 0 && errno == EINTR) continue;
        m_eof = true;  // the end, or a read error: either way nothing more comes
        return false;
    }
}

bool LineReader::Next(std::string_view& line) {
    if (m_fd < 0) return false;
    std::size_t searchFrom = m_begin;
    for (;;) {
        const char* nl =
            static_cast<const char*>(std::memchr(m_buffer.data() + searchFrom, '\n', m_end - searchFrom));
        if (nl != nullptr) {
            const std::size_t pos = static_cast<std::size_t>(nl - m_buffer.data());
            line = std::string_view(m_buffer.data() + m_begin, pos - m_begin);
            m_begin = pos + 1;
            return true;
        }
        const std::size_t searched = m_end - m_begin;  // holds no line feed
        if (m_eof || !Refill()) {
            // At the end, the remaining bytes without a line feed form the last line; none left
            // means the file is exhausted.
            if (m_begin == m_end) return false;
            line = std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
            m_begin = m_end;
            return true;
        }
        // The bytes already searched hold no line feed. Refill moved them to index 0, so with 100
        // of them the search resumes at 100.
        searchFrom = m_begin + searched;
    }
}

std::string LineReader::LineAt(std::uint64_t at, std::size_t most) const {
    std::string line;
    if (m_fd < 0) return line;
    char chunk[256];
    for (;;) {
        const ssize_t n = ::pread(m_fd, chunk, sizeof chunk, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return line;
        at += static_cast<std::uint64_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                // Line feeds before any text are skipped, so starting on a line feed yields the
                // next non-empty line.
                if (!line.empty()) return line;
            } else {
                line += chunk[i];
                if (line.size() == most) return line;
            }
        }
    }
}
