/*
 * Supports the parameter-set files: it escapes text for the XML output and reads stored result
 * text files token by token. At the first thing that does not fit, it ends the run with a message
 * naming the file, record or line. A reader calls BeginRecord for each record, then one Read call
 * per field in file order, then EndRecord.
 */
#include "evaluation/ParameterSet.h"

#include <charconv>
#include <fstream>

#include "base/helpers.h"

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// Marked noreturn because analyzeLog.error ends the run, so callers need no path after it.
[[noreturn]] void CannotReadResultFile(const std::string& filename) {
    analyzeLog.error("File " + filename + " could not be opened for read access!");
}

}  // namespace

void CheckResultFileReadable(const std::string& filename) {
    std::ifstream file(filename);
    if (!file.is_open()) CannotReadResultFile(filename);
}

ResultFileTokens::ResultFileTokens(const std::string& filename) : m_lines(filename, "File") {
    if (!m_lines.IsOpen()) CannotReadResultFile(filename);
}

void ResultFileTokens::BeginRecord(size_t record) {
    m_record = record;
    // Running out of lines is only noted here, so the first field read names the incomplete
    // record. A failed read ends the run at once.
    m_fileEnded = !m_lines.NextLine();
    if (m_lines.ReadFailed()) CannotReadResultFile(m_lines.Path());
}

std::string ResultFileTokens::ReadWord(const char* field) {
    if (m_fileEnded)
        analyzeLog.error("File " + m_lines.Path() + " ends before record " + ToString<size_t>(m_record) +
                         " is complete (" + field + " missing)!");
    std::string_view token;
    if (!m_lines.NextToken(token))
        m_lines.Refuse("record " + ToString<size_t>(m_record) + " is not complete (" + field + " missing)");
    return std::string(token);
}

void ResultFileTokens::EndRecord() {
    std::string_view token;
    if (m_lines.NextToken(token))
        m_lines.Refuse("\"" + std::string(token) + "\" follows the last field of record " + ToString<size_t>(m_record));
}

template <class T>
T ResultFileTokens::ReadNumber(const char* field) {
    // For doubles this takes "nan", "-nan", "inf" and "-inf" too, which the writer
    // produces for results without used seizures or free inter-ictal time.
    const std::string token = ReadWord(field);
    T value{};
    const char* end = token.data() + token.size();
    // The whole token must parse. "12x" stops before its end and "99999999999" is out of range for
    // an int, so both are refused. A leading plus sign or space is refused too, because from_chars
    // accepts neither.
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end) m_lines.RefuseToken(token, std::string("a valid ") + field);
    return value;
}

long ResultFileTokens::ReadLong(const char* field) { return ReadNumber<long>(field); }
int ResultFileTokens::ReadInt(const char* field) { return ReadNumber<int>(field); }
double ResultFileTokens::ReadDouble(const char* field) { return ReadNumber<double>(field); }
