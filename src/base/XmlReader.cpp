#include "base/XmlReader.h"

#include <exception>
#include <fstream>
#include <libxml++/parsers/textreader.h>

namespace xml {

bool Advance(xmlpp::TextReader& reader) { return reader.read(); }

bool SkipTo(xmlpp::TextReader& reader, const std::string& name) {
    while (Name(reader) != name)
        if (!Advance(reader)) return false;
    return true;
}

std::string Name(xmlpp::TextReader& reader) { return reader.get_name().raw(); }

std::string Value(xmlpp::TextReader& reader) { return reader.get_value().raw(); }

std::string ReadValue(xmlpp::TextReader& reader) {
    Advance(reader);
    std::string value = Value(reader);
    Advance(reader);
    return value;
}

std::string Attribute(xmlpp::TextReader& reader, const std::string& name) {
    if (reader.get_node_type() != xmlpp::TextReader::Element) return "";
    return reader.get_attribute(name).raw();
}

bool IsBlankFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    char c;
    while (in.get(c))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return in.eof();
}

std::string Reason(const std::exception& e) {
    std::string s = e.what();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace xml
