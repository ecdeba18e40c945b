#include "base/TextLines.h"

#include <charconv>
#include <utility>

#include "base/Log.h"
#include "base/helpers.h"

namespace {

// The line end itself never reaches a line.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string_view NextToken(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsSeparator(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsSeparator(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

std::string NumberText(double value) {
    char text[32];  // the longest such text of a double has 24 characters
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TextLines::TextLines(const std::string& path, std::string kind)
    : m_path(path), m_kind(std::move(kind)), m_file(path) {}

bool TextLines::NextLine() {
    ++m_lineNumber;
    m_pos = 0;
    m_line.clear();
    if (!m_file.is_open()) return false;
    // In pieces, so that the bound holds before more than a piece beyond it is read.
    char piece[64 * 1024];
    bool read = false;
    for (;;) {
        m_file.getline(piece, sizeof piece);
        const std::streamsize extracted = m_file.gcount();
        read = read || extracted > 0;
        // Without a fault or the file's end the line feed ended the line, and counts.
        const bool lineFeed = !m_file.fail() && !m_file.eof();
        m_line.append(piece, static_cast<std::size_t>(lineFeed ? extracted - 1 : extracted));
        if (m_line.size() > kLongestTextLine)
            Refuse("the line is longer than " + std::to_string(kLongestTextLine) + " bytes, longer than any valid line");
        const bool pieceFull = m_file.fail() && !m_file.bad() && !m_file.eof() && extracted == sizeof piece - 1;
        if (!pieceFull) break;
        m_file.clear();
    }
    if (!read || m_file.bad()) {
        m_line.clear();
        return false;
    }
    if (m_lineNumber == 1) m_line.erase(0, m_line.size() - WithoutByteOrderMark(m_line).size());
    if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
    return true;
}

bool TextLines::NextToken(std::string_view& token) {
    token = ::NextToken(m_line, m_pos);
    return !token.empty();
}

bool TextLines::NextFileToken(std::string_view& token) {
    while (!NextToken(token))
        if (!NextLine()) return false;
    return true;
}

std::string TextLines::Where() const { return m_kind + " " + m_path + ", line " + std::to_string(m_lineNumber); }

void TextLines::Refuse(const std::string& what) const { analyzeLog.error(Where() + ": " + what + "!"); }

void TextLines::RefuseToken(std::string_view token, const std::string& what) const {
    // Appended: g++ 12 at -O3 warns falsely of an overlapping copy for a literal
    // plus a string temporary.
    std::string shown = "\"";
    shown += std::string(token) + "\" is not " + what;
    Refuse(shown);
}
