#include "base/XmlReader.h"

#include <exception>
#include <fstream>
#include <libxml++/exceptions/exception.h>
#include <libxml++/parsers/textreader.h>
#include <libxml/xmlerror.h>

namespace xml {

namespace {

using Node = xmlpp::TextReader;

bool IsTag(int type) { return type == Node::Element || type == Node::EndElement; }

bool IsCharacterData(int type) {
    return type == Node::Text || type == Node::CDATA || type == Node::Whitespace ||
           type == Node::SignificantWhitespace;
}

bool IsLeftOut(int type) { return type == Node::Comment || type == Node::ProcessingInstruction; }

// The text of a reader exception, without the line break libxml2 ends it with.
std::string Reason(const std::exception& e) {
    std::string s = e.what();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

Reader::Reader(const std::string& fileName)
    : m_fileName(fileName), m_reader(std::make_unique<xmlpp::TextReader>(fileName)) {
    // The line of a fault is taken from libxml2's last error.
    xmlResetLastError();
}

Reader::Reader(std::string_view text, const std::string& name) : m_fileName(name), m_text(text) {
    m_reader = std::make_unique<xmlpp::TextReader>(reinterpret_cast<const unsigned char*>(m_text.data()),
                                                   static_cast<xmlpp::TextReader::size_type>(m_text.size()));
    xmlResetLastError();
}

Reader::~Reader() = default;

template <class Call>
auto Reader::Checked(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const xmlpp::exception& e) {
        const xmlError* fault = xmlGetLastError();
        const std::string at =
            fault != nullptr && fault->line > 0 ? " at line " + std::to_string(fault->line) : std::string();
        throw NotWellFormed(m_fileName + " is not well-formed XML" + at + ": " + Reason(e));
    }
}

bool Advance(Reader& r) {
    using At = Reader::At;
    switch (r.m_at) {
        case At::End:
            return false;
        case At::LastText:
            r.m_at = At::End;
            return false;
        case At::EmptyElement:
            r.m_at = At::EmptyElementText;
            r.m_textValue.clear();
            r.m_lastWasTag = false;
            return true;
        case At::EmptyElementText:
            r.m_at = At::EmptyElementEnd;
            r.m_lastWasTag = true;
            return true;
        case At::TextBeforeNode:
            r.m_at = At::Node;
            r.m_lastWasTag = true;
            r.NoteEmptyElement();
            return true;
        case At::Node:
        case At::EmptyElementEnd:
            break;
    }
    r.m_at = At::Node;
    std::string text;
    bool haveText = false;
    for (;;) {
        if (!r.Checked([&] { return r.m_reader->read(); })) {
            r.m_at = haveText ? At::LastText : At::End;
            r.m_textValue = text;
            return haveText;
        }
        const int type = r.Checked([&] { return static_cast<int>(r.m_reader->get_node_type()); });
        if (IsLeftOut(type)) continue;
        if (IsCharacterData(type)) {
            text += r.Checked([&] { return r.m_reader->get_value().raw(); });
            haveText = true;
            continue;
        }
        // Between two tags there is always one text node, as in a file laid out
        // with line breaks.
        if (haveText || (r.m_lastWasTag && IsTag(type))) {
            r.m_at = At::TextBeforeNode;
            r.m_textValue = text;
            r.m_lastWasTag = false;
            return true;
        }
        r.m_lastWasTag = IsTag(type);
        r.NoteEmptyElement();
        return true;
    }
}

void Reader::NoteEmptyElement() {
    Checked([&] {
        if (m_reader->get_node_type() != Node::Element || !m_reader->is_empty_element()) return;
        m_at = At::EmptyElement;
        m_closingName = m_reader->get_name().raw();
    });
}

bool SkipTo(Reader& reader, const std::string& name) {
    while (Name(reader) != name)
        if (!Advance(reader)) return false;
    return true;
}

std::string Name(Reader& r) {
    if (r.OnNode()) return r.Checked([&] { return r.m_reader->get_name().raw(); });
    if (r.OnText()) return "#text";
    if (r.m_at == Reader::At::EmptyElementEnd) return r.m_closingName;
    return "";
}

std::string Value(Reader& r) {
    if (r.OnNode()) return r.Checked([&] { return r.m_reader->get_value().raw(); });
    if (r.OnText()) return r.m_textValue;
    return "";
}

std::string ReadValue(Reader& reader) {
    Advance(reader);
    std::string value = Value(reader);
    Advance(reader);
    return value;
}

std::string Attribute(Reader& r, const std::string& name) {
    if (!OnStartTag(r)) return "";
    return r.Checked([&] { return r.m_reader->get_attribute(name).raw(); });
}

bool OnStartTag(Reader& r) {
    return r.OnNode() && r.Checked([&] { return r.m_reader->get_node_type() == Node::Element; });
}

bool OnEndTag(Reader& r) {
    if (r.m_at == Reader::At::EmptyElementEnd) return true;
    return r.OnNode() && r.Checked([&] { return r.m_reader->get_node_type() == Node::EndElement; });
}

bool IsBlankFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    char c;
    while (in.get(c))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return in.eof();
}

}  // namespace xml
