#include "base/XmlReader.h"

#include <exception>
#include <fstream>
#include <libxml++/exceptions/exception.h>
#include <libxml++/exceptions/internal_error.h>
#include <libxml++/parsers/textreader.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include "base/Log.h"

namespace xml {

namespace {

using Node = xmlpp::TextReader;

bool IsTag(int type) { return type == Node::Element || type == Node::EndElement; }

bool IsCharacterData(int type) {
    return type == Node::Text || type == Node::CDATA || type == Node::Whitespace ||
           type == Node::SignificantWhitespace;
}

// The document type declaration, which holds the entities a document declares, stands
// before the root and says nothing the walks read.
bool IsLeftOut(int type) {
    return type == Node::Comment || type == Node::ProcessingInstruction || type == Node::DocumentType;
}

// The text of a reader exception, without the line break libxml2 ends it with.
std::string Reason(const std::exception& e) {
    std::string s = e.what();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// A document names other files only through external entities and an external DTD;
// neither is loaded, whatever libxml2's defaults, and this loader refuses any file
// or address that some other way would still ask for.
xmlParserInputPtr NoExternalInput(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// No DTD loaded, no entity replaced, no network; line numbers beyond 65535 as they are.
constexpr int kParserOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// The reader parses nothing before its first read.
std::unique_ptr<xmlpp::TextReader> Wrapped(xmlTextReaderPtr reader) {
    if (reader == nullptr) throw xmlpp::internal_error("Cannot create TextReader object");
    xmlSetExternalEntityLoader(NoExternalInput);
    return std::make_unique<xmlpp::TextReader>(reader);
}

}  // namespace

std::unique_ptr<xmlpp::TextReader> OpenTextReader(const std::string& fileName) {
    return Wrapped(xmlReaderForFile(fileName.c_str(), nullptr, kParserOptions));
}

Reader::Reader(const std::string& fileName) : m_fileName(fileName) {
    m_cReader = xmlReaderForFile(fileName.c_str(), nullptr, kParserOptions);
    m_reader = Wrapped(m_cReader);
    // The line of a fault is taken from libxml2's last error.
    xmlResetLastError();
}

Reader::Reader(std::string_view text, const std::string& name) : m_fileName(name), m_checked(true), m_text(text) {
    m_cReader =
        xmlReaderForMemory(m_text.data(), static_cast<int>(m_text.size()), nullptr, nullptr, kParserOptions);
    m_reader = Wrapped(m_cReader);
    xmlResetLastError();
}

int Reader::NodeLine() const {
    const xmlNodePtr node = xmlTextReaderCurrentNode(m_cReader);
    return node == nullptr ? 0 : static_cast<int>(xmlGetLineNo(node));
}

void Reader::RefuseEntityReference() {
    const std::string name = Checked([&] { return m_reader->get_name().raw(); });
    analyzeLog.error(m_fileName + ", line " + std::to_string(NodeLine()) + ": the entity reference &" + name +
                     "; is not read: write the text it stands for in its place (values read only the entities "
                     "&amp;, &lt;, &gt;, &quot; and &apos; and character references such as &#233;)!");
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

void CheckBounds(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return;
    enum class In { Text, Opening, Tag, Comment, Instruction, CData, Declaration };
    In state = In::Text;
    std::string opening;        // what follows a '<' until it tells which markup it opens
    char quote = 0;             // the quote an attribute value or a declaration stands in
    int brackets = 0;           // '[' of a declaration's internal subset not yet closed
    char before = 0, before2 = 0;  // the two characters before the current one
    long line = 1;
    std::size_t markup = 0;  // bytes of the tag, comment, instruction or declaration the scan is in
    int pieces = 0;
    std::size_t text = 0, run = 0;  // bytes of text between the two tags, and of the current text
    auto refuse = [&](const std::string& why) {
        throw NotWellFormed(fileName + " is refused at line " + std::to_string(line) + ": " + why);
    };
    auto between = [&](const std::string& what) {
        refuse("more than " + what + " stand between two tags, more than any value holds");
    };
    auto piece = [&] {
        if (++pieces > kMostPieces)
            between(std::to_string(kMostPieces) + " pieces of text, comments and processing instructions");
    };
    auto textByte = [&] {
        if (++text > kLongestText) between(std::to_string(kLongestText) + " bytes of text");
    };
    auto tag = [&] {
        pieces = 0;
        text = 0;
        state = In::Text;
    };
    // Whether c stands in a quoted text (an attribute value, a literal of a
    // declaration) or opens or closes one.
    auto quoted = [&](char c) {
        if (quote != 0) {
            if (c == quote) quote = 0;
            return true;
        }
        if (c != '"' && c != '\'') return false;
        quote = c;
        return true;
    };
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            const char c = chunk[i];
            // The parser refuses a file at its first NUL without reading on: what follows,
            // such as the endless bytes of a device, is left to it.
            if (c == '\0') return;
            if (state != In::Text && state != In::CData && ++markup > kLongestText)
                refuse("a tag, comment, processing instruction or declaration runs on for more than " +
                       std::to_string(kLongestText) + " bytes, more than any holds");
            line += c == '\n';
            switch (state) {
                case In::Text:
                    if (c == '<') {
                        if (run > 0) piece();
                        run = 0;
                        markup = 0;
                        opening.clear();
                        state = In::Opening;
                    } else {
                        ++run;
                        textByte();
                    }
                    break;
                case In::Opening:
                    opening += c;
                    if (opening == "!--" || opening == "?" || opening == "![CDATA[") {
                        piece();
                        state = opening == "?" ? In::Instruction : opening == "!--" ? In::Comment : In::CData;
                    } else if (opening[0] != '!') {
                        quote = 0;
                        state = In::Tag;
                    } else if (!std::string_view("!--").starts_with(opening) &&
                               !std::string_view("![CDATA[").starts_with(opening)) {
                        quote = 0;
                        brackets = 0;
                        state = In::Declaration;
                    }
                    break;
                case In::Tag:
                    if (!quoted(c) && c == '>') tag();
                    break;
                case In::Comment:
                    if (c == '>' && before == '-' && before2 == '-') state = In::Text;
                    break;
                case In::Instruction:
                    if (c == '>' && before == '?') state = In::Text;
                    break;
                case In::CData:
                    if (c == '>' && before == ']' && before2 == ']')
                        state = In::Text;
                    else
                        textByte();
                    break;
                case In::Declaration:
                    if (quoted(c)) break;
                    if (c == '[')
                        ++brackets;
                    else if (c == ']')
                        --brackets;
                    else if (c == '>' && brackets <= 0)
                        tag();
                    break;
            }
            before2 = before;
            before = c;
        }
    }
}

bool Advance(Reader& r) {
    using At = Reader::At;
    if (!r.m_checked) {
        CheckBounds(r.m_fileName);
        r.m_checked = true;
    }
    switch (r.m_at) {
        case At::End:
            return false;
        case At::LastText:
            r.m_at = At::End;
            return false;
        case At::EmptyElement:
            r.m_at = At::EmptyElementText;
            r.m_textValue.clear();
            r.m_textLine = r.NodeLine();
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
        if (type == Node::EntityReference) r.RefuseEntityReference();
        if (IsCharacterData(type)) {
            if (!haveText) r.m_textLine = r.NodeLine();
            text += r.Checked([&] { return r.m_reader->get_value().raw(); });
            haveText = true;
            continue;
        }
        // Between two tags there is always one text node, as in a file laid out
        // with line breaks; one made up stands where the tag behind it begins.
        if (haveText || (r.m_lastWasTag && IsTag(type))) {
            if (!haveText) r.m_textLine = r.NodeLine();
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

int Line(Reader& r) {
    if (r.OnText()) return r.m_textLine;
    if (r.m_at == Reader::At::End) return 0;
    return r.NodeLine();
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
