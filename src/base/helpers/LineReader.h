// Reads a text file line by line through one reusable buffer: no allocation
// per line, and the file stays open (with its position) between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineReader {
public:
    LineReader() = default;
    ~LineReader() { Close(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Back to the first line.
    void Rewind();

    // The next line without its line feed. A last line without a line feed is a
    // line too; false once the file is exhausted (or cannot be read further).
    // The view stays valid until the next call.
    bool Next(std::string_view& line);

    // The bytes read from the file but not yet returned as lines, for a caller that
    // finds whole lines in them on its own; Consume takes the first n of them as read.
    // The view stays valid until the next call of Next.
    std::string_view Buffered() const { return std::string_view(m_buffer.data() + m_begin, m_end - m_begin); }
    void Consume(std::size_t n) { m_begin += n; }

    // Byte offset in the file behind the line returned last.
    std::uint64_t Position() const { return m_bufferOffset + m_begin; }

    // At most `most` bytes of the first non-empty line from byte offset `at` on, read
    // apart from the lines (for a message about a line read before).
    std::string LineAt(std::uint64_t at, std::size_t most) const;

private:
    bool Refill();

    static constexpr std::size_t kInitialBuffer = 256 * 1024;

    int m_fd = -1;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;          // first unread byte in m_buffer
    std::size_t m_end = 0;            // end of the bytes read into m_buffer
    std::uint64_t m_bufferOffset = 0; // file offset of m_buffer[0]
    bool m_eof = false;
};
