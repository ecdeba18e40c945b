#include "evaluation/ParameterSet.h"

#include <charconv>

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

void CloseResultFile(std::ofstream& file, const std::string& filename) {
    file.close();
    if (file.fail()) analyzeLog.error("File " + filename + " could not be written completely!");
}

std::string ResultFileTokens::ReadWord(const char* field) {
    std::string token;
    if (!(m_in >> token))
        analyzeLog.error("File " + m_filename + " ends before record " + ToString<size_t>(m_record) +
                         " is complete (" + field + " missing)!");
    return token;
}

template <class T>
T ResultFileTokens::ReadNumber(const char* field) {
    // For doubles this takes "nan", "-nan", "inf" and "-inf" too, which the writer
    // produces for results without used seizures or free inter-ictal time.
    const std::string token = ReadWord(field);
    T value{};
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end) Unreadable(field, token);
    return value;
}

long ResultFileTokens::ReadLong(const char* field) { return ReadNumber<long>(field); }
int ResultFileTokens::ReadInt(const char* field) { return ReadNumber<int>(field); }
double ResultFileTokens::ReadDouble(const char* field) { return ReadNumber<double>(field); }

void ResultFileTokens::Unreadable(const char* field, const std::string& token) {
    analyzeLog.error("File " + m_filename + ", record " + ToString<size_t>(m_record) + ": \"" + token +
                     "\" is not a valid " + field + "!");
}
