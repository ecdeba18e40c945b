// The text inputs that people write or edit by hand beside the XML files (periods
// files, the alarms file, sleep files and the stored results of an earlier run)
// are all read through this reader, so that they agree on what they accept and
// refuse a token with the same kind of message: a byte order mark at the start of
// the file is passed over, a carriage return before a line end is dropped, tokens
// are separated by blanks, tabs and the other white space within a line, a line
// longer than kLongestTextLine bytes ends the run as soon as that many are read, and
// every refusal names the file and the line.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

// The next token of line from pos on (pos moves behind it); empty when the line
// holds no further token.
std::string_view NextToken(std::string_view line, std::size_t& pos);

// A number as the messages of these readers show it: the shortest text that reads
// back to the same value.
std::string NumberText(double value);

// Well above every line a valid file holds: a line of the alarms file lists every
// crossing of a feature and threshold, some ten thousand for a month of data. A
// device or a file without line breaks given by mistake is refused at this length
// instead of being read into memory up to its end, if it has one.
constexpr std::size_t kLongestTextLine = std::size_t{64} << 20;

class TextLines {
public:
    // kind names the file in messages, as in "Periods file" or "File".
    TextLines(const std::string& path, std::string kind);

    bool IsOpen() const { return m_file.is_open(); }
    const std::string& Path() const { return m_path; }

    // Moves on to the next line. False beyond the last line, or when the file could
    // not be read (ReadFailed tells): the line then reads empty, and its number
    // still counts on, so that a line a file lacks can be named. A line longer than
    // kLongestTextLine ends the run.
    bool NextLine();
    bool ReadFailed() const { return m_file.bad(); }
    std::string_view Line() const { return m_line; }

    // The next token of the current line; false when it holds none.
    bool NextToken(std::string_view& token);
    // The next token of the file, moving over lines and empty lines as needed; false
    // at the end of the file. The token lasts until the next call.
    bool NextFileToken(std::string_view& token);

    // kind, path and ", line " with the current line's number.
    std::string Where() const;
    long LineNumber() const { return m_lineNumber; }
    // Ends the run with Where() + ": " + what + "!".
    [[noreturn]] void Refuse(const std::string& what) const;
    // Ends the run saying that the token is not what the file needs there.
    [[noreturn]] void RefuseToken(std::string_view token, const std::string& what) const;

private:
    std::string m_path;
    std::string m_kind;
    std::ifstream m_file;
    std::string m_line;
    std::size_t m_pos = 0;
    long m_lineNumber = 0;
};
