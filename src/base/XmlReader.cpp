#include "base/XmlReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <type_traits>
#include <utility>
#include <libxml++/exceptions/exception.h>
#include <libxml++/exceptions/internal_error.h>
#include <libxml++/parsers/textreader.h>
#include <libxml/parser.h>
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

// The document type declaration stands before the root and says nothing the walks read.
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

// libxml2 takes an allocation that fails for a fault of the document, or gives an
// empty text in place of the one it could not copy; either would pass for a slip in
// the file. Its allocations go through these, which note the failure, and every call
// on a reader is followed by a look at the note.
bool g_parserOutOfMemory = false;

void* NotedMalloc(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) g_parserOutOfMemory = true;
    return block;
}
void* NotedRealloc(void* block, std::size_t size) {
    void* moved = std::realloc(block, size);
    if (moved == nullptr && size > 0) g_parserOutOfMemory = true;
    return moved;
}
char* NotedStrdup(const char* text) {
    char* copy = strdup(text);
    if (copy == nullptr) g_parserOutOfMemory = true;
    return copy;
}

// Before the first parse; the blocks stay those of malloc and free.
void NoteParserAllocations() {
    static const bool noted = xmlMemSetup(std::free, NotedMalloc, NotedRealloc, NotedStrdup) == 0;
    (void)noted;
}

void ThrowIfParserOutOfMemory() {
    if (std::exchange(g_parserOutOfMemory, false)) throw std::bad_alloc();
}

}  // namespace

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
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            ThrowIfParserOutOfMemory();
        } else {
            auto result = call();
            ThrowIfParserOutOfMemory();
            return result;
        }
    } catch (const xmlpp::exception& e) {
        ThrowIfParserOutOfMemory();
        const xmlError* fault = xmlGetLastError();
        if (fault != nullptr && fault->code == XML_ERR_NO_MEMORY) throw std::bad_alloc();
        const std::string at =
            fault != nullptr && fault->line > 0 ? " at line " + std::to_string(fault->line) : std::string();
        throw NotWellFormed(m_fileName + " is not well-formed XML" + at + ": " + Reason(e));
    }
}

namespace {

// What the parser has delivered since the last tag, checked as it comes: the bounds
// hold on the characters the parser reads, whatever the encoding of the file, and the
// text of a comment is never taken for markup.
class DeliveredInput {
public:
    DeliveredInput(const std::string& name, xmlParserCtxtPtr parser) : m_name(name), m_parser(parser) {}

    // The handlers the parser calls; they build no tree, so the check itself keeps
    // nothing of the document.
    static xmlSAXHandler Handlers() {
        xmlSAXHandler h{};
        h.initialized = XML_SAX2_MAGIC;
        h.startElementNs = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                              int attributes, int, const xmlChar** values) {
            Of(d).Guarded([&](DeliveredInput& in) { in.Tag(attributes, values); });
        };
        h.endElementNs = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*) {
            Of(d).Guarded([](DeliveredInput& in) { in.Tag(0, nullptr); });
        };
        h.characters = [](void* d, const xmlChar*, int len) {
            Of(d).Guarded([&](DeliveredInput& in) { in.Text(len, false); });
        };
        h.ignorableWhitespace = h.characters;
        h.cdataBlock = [](void* d, const xmlChar*, int len) {
            Of(d).Guarded([&](DeliveredInput& in) { in.Text(len, true); });
        };
        h.comment = [](void* d, const xmlChar*) { Of(d).Guarded([](DeliveredInput& in) { in.Piece(); }); };
        h.processingInstruction = [](void* d, const xmlChar*, const xmlChar*) {
            Of(d).Guarded([](DeliveredInput& in) { in.Piece(); });
        };
        h.internalSubset = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*) {
            Of(d).Guarded([](DeliveredInput& in) { in.Piece(); });
        };
        h.elementDecl = [](void* d, const xmlChar*, int, xmlElementContentPtr) {
            Of(d).Guarded([](DeliveredInput& in) { in.Piece(); });
        };
        h.attributeDecl = [](void* d, const xmlChar*, const xmlChar*, int, int, const xmlChar*,
                             xmlEnumerationPtr values) {
            xmlFreeEnumeration(values);  // handed over to the handler
            Of(d).Guarded([](DeliveredInput& in) { in.Piece(); });
        };
        h.notationDecl = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*) {
            Of(d).Guarded([](DeliveredInput& in) { in.Piece(); });
        };
        h.entityDecl = [](void* d, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
            Of(d).Guarded([&](DeliveredInput& in) { in.RefuseEntity(name); });
        };
        h.unparsedEntityDecl = [](void* d, const xmlChar* name, const xmlChar*, const xmlChar*, const xmlChar*) {
            Of(d).Guarded([&](DeliveredInput& in) { in.RefuseEntity(name); });
        };
        // Faults of the document are left to the walk, which names them in its own words.
        h.serror = [](void*, xmlErrorPtr) {};
        return h;
    }

    // Throws what the handlers met, once the parser has returned.
    void Rethrow() const {
        if (m_outOfMemory) throw std::bad_alloc();
        if (!m_fault.empty()) throw NotWellFormed(m_fault);
    }
    bool Refused() const { return m_outOfMemory || !m_fault.empty(); }

    // A tag, comment, processing instruction or declaration is delivered only once it
    // ends; until then the parser holds what it has read of it, and it stops at
    // kLongestText bytes, for a fault of its own.
    void BoundMarkup() {
        const xmlError* fault = xmlCtxtGetLastError(m_parser);
        if (fault != nullptr && fault->code == XML_ERR_INTERNAL_ERROR && fault->message != nullptr &&
            std::string_view(fault->message).find("Huge input lookup") != std::string_view::npos)
            Refuse("a tag, comment, processing instruction or declaration runs on for more than " +
                   std::to_string(kLongestText) + " bytes, more than any holds");
    }

    // libxml2 compares each attribute of a tag with every one before it, in time that
    // grows with the square of their number; the attributes of a tag it waits to parse
    // are counted in what it holds of the tag, which grows by at most a chunk between
    // two looks.
    void BoundAttributes() {
        const xmlParserInputPtr input = m_parser->input;
        if (input == nullptr || m_parser->instate != XML_PARSER_START_TAG) {
            m_inTag = false;
            return;
        }
        // The tag starts where the parser stands; what it holds of the tag stays in place.
        const std::size_t start = input->consumed + static_cast<std::size_t>(input->cur - input->base);
        const std::size_t end = input->consumed + static_cast<std::size_t>(input->end - input->base);
        if (!m_inTag || start != m_tagStart || m_scanned < start || m_scanned > end) {
            m_inTag = true;
            m_tagStart = start;
            m_scanned = start;
            m_attributes = 0;
            m_quote = 0;
        }
        const xmlChar* from = input->cur + (m_scanned - start);
        for (const xmlChar* c = from; c < input->end; ++c) {
            if (m_quote != 0) {
                if (*c == m_quote) m_quote = 0;
            } else if (*c == '"' || *c == '\'') {
                m_quote = *c;
            } else if (*c == '=') {
                ++m_attributes;
            }
        }
        m_scanned = end;
        // The last look may come with the tag's end, and the count as delivered then holds.
        if (m_attributes > kMostAttributes) RefuseAttributes();
    }

    void RefuseAttributes() {
        Refuse("a tag holds more than " + std::to_string(kMostAttributes) + " attributes, more than any holds");
    }

    void Refuse(const std::string& why) {
        if (Refused()) return;
        const int line = m_parser->input != nullptr ? m_parser->input->line : 0;
        m_fault = m_name + " is refused at line " + std::to_string(line) + ": " + why;
        xmlStopParser(m_parser);
    }

private:
    static DeliveredInput& Of(void* data) { return *static_cast<DeliveredInput*>(data); }

    // No exception may pass through the parser's C code.
    template <class Handle>
    void Guarded(Handle handle) {
        if (Refused()) return;
        try {
            handle(*this);
        } catch (...) {
            m_outOfMemory = true;
            xmlStopParser(m_parser);
        }
    }

    void Tag(int attributes, const xmlChar** values) {
        if (attributes > kMostAttributes) RefuseAttributes();
        std::size_t length = 0;
        for (int i = 0; i < attributes; ++i) length += static_cast<std::size_t>(values[5 * i + 4] - values[5 * i + 3]);
        if (length > kLongestText)
            Refuse("the attributes of a tag hold more than " + std::to_string(kLongestText) +
                   " bytes, more than any holds");
        m_pieces = 0;
        m_text = 0;
        m_inText = false;
    }

    void Text(int bytes, bool cdata) {
        if (cdata || !m_inText) Piece();
        m_inText = !cdata;
        m_text += static_cast<std::size_t>(bytes);
        if (m_text > kLongestText) Between(std::to_string(kLongestText) + " bytes of text");
    }

    void Piece() {
        m_inText = false;
        if (++m_pieces > kMostPieces)
            Between(std::to_string(kMostPieces) + " pieces of text, comments and processing instructions");
    }

    void Between(const std::string& what) {
        Refuse("more than " + what + " stand between two tags, more than any value holds");
    }

    void RefuseEntity(const xmlChar* name) {
        Refuse("it declares the entity \"" + std::string(reinterpret_cast<const char*>(name)) +
               "\", and these files use none of their own: write the text it stands for in its place");
    }

    const std::string& m_name;
    xmlParserCtxtPtr m_parser;
    int m_pieces = 0;
    std::size_t m_text = 0;
    bool m_inText = false;
    // While the parser waits for the end of a start tag: where the tag starts and how
    // far it has been looked through (both counted in the parsed text from its start),
    // the attributes seen so far and the quote of the value the look ended in, if any.
    bool m_inTag = false;
    std::size_t m_tagStart = 0;
    std::size_t m_scanned = 0;
    int m_attributes = 0;
    xmlChar m_quote = 0;
    bool m_outOfMemory = false;
    std::string m_fault;
};

// The parser reads only what this reads from the file: no file is decompressed and
// nothing but a file is opened, whatever its name.
class FileInput {
public:
    explicit FileInput(const std::string& fileName) : m_fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat about{};
        if (m_fd >= 0 && (fstat(m_fd, &about) != 0 || S_ISDIR(about.st_mode))) Close();
    }
    ~FileInput() { Close(); }
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The bytes read into `to`, 0 at the end of the file, -1 when reading fails.
    int Read(char* to, int size) {
        for (;;) {
            const ssize_t n = read(m_fd, to, static_cast<std::size_t>(size));
            if (n >= 0 || errno != EINTR) return static_cast<int>(n);
        }
    }
    void Close() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

static_assert(XML_MAX_LOOKUP_LIMIT == kLongestText);

// No DTD loaded, no entity replaced, no network; line numbers beyond 65535 as they are.
constexpr int kParserOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// Feeds the parser `read`'s bytes a chunk at a time, so that what it holds of
// unfinished markup is looked at before it grows by more than a chunk.
template <class Read>
void CheckDelivered(const std::string& name, Read read) {
    char chunk[4096];
    int got = read(chunk, 4);
    if (got <= 0) return;
    // Compressed, the file would be refused as not well-formed at its first byte.
    const std::string_view head(chunk, static_cast<std::size_t>(got));
    if (head.starts_with("\x1f\x8b") || head.starts_with("\xfd" "7zX"))
        throw NotWellFormed(name + " is refused at line 1: it is compressed; it is read only as plain XML");
    NoteParserAllocations();
    xmlSetExternalEntityLoader(NoExternalInput);
    xmlSAXHandler handlers = DeliveredInput::Handlers();
    // Without a tree of its own, the parser keeps the entities it has read in a document
    // it makes for them, which is not freed with it.
    auto release = [](xmlParserCtxtPtr p) {
        if (p->myDoc != nullptr) xmlFreeDoc(p->myDoc);
        xmlFreeParserCtxt(p);
    };
    const std::unique_ptr<xmlParserCtxt, decltype(release)> parser(
        xmlCreatePushParserCtxt(&handlers, nullptr, chunk, got, name.c_str()), release);
    if (parser == nullptr) throw std::bad_alloc();
    xmlCtxtUseOptions(parser.get(), kParserOptions);
    DeliveredInput delivered(name, parser.get());
    parser->userData = &delivered;
    for (;;) {
        got = read(chunk, sizeof chunk);
        xmlParseChunk(parser.get(), chunk, got > 0 ? got : 0, got <= 0);
        delivered.BoundMarkup();
        delivered.BoundAttributes();
        delivered.Rethrow();
        ThrowIfParserOutOfMemory();
        // The walk meets the same fault, at the same place, and names it.
        if (!parser->wellFormed || got <= 0) break;
    }
    xmlResetLastError();
}

}  // namespace

void CheckBounds(const std::string& fileName) {
    FileInput file(fileName);
    if (!file.IsOpen()) return;
    CheckDelivered(fileName, [&](char* to, int size) { return file.Read(to, size); });
}

namespace {

// The reader parses nothing before its first read.
std::unique_ptr<xmlpp::TextReader> Wrapped(xmlTextReaderPtr reader) {
    ThrowIfParserOutOfMemory();
    if (reader == nullptr) throw xmlpp::internal_error("Cannot create TextReader object");
    xmlSetExternalEntityLoader(NoExternalInput);
    return std::make_unique<xmlpp::TextReader>(reader);
}

// A reader over the file as CheckBounds reads it.
xmlTextReaderPtr ReaderForFile(const std::string& fileName) {
    NoteParserAllocations();
    auto file = std::make_unique<FileInput>(fileName);
    if (!file->IsOpen()) return nullptr;
    // The reader closes its input, also when it cannot be made.
    return xmlReaderForIO([](void* f, char* to, int size) { return static_cast<FileInput*>(f)->Read(to, size); },
                          [](void* f) {
                              delete static_cast<FileInput*>(f);
                              return 0;
                          },
                          file.release(), fileName.c_str(), nullptr, kParserOptions);
}

}  // namespace

std::unique_ptr<xmlpp::TextReader> OpenTextReader(const std::string& fileName) {
    return Wrapped(ReaderForFile(fileName));
}

Reader::Reader(const std::string& fileName) : m_fileName(fileName) {
    m_cReader = ReaderForFile(fileName);
    m_reader = Wrapped(m_cReader);
    // The line of a fault is taken from libxml2's last error.
    xmlResetLastError();
}

Reader::Reader(std::string_view text, const std::string& name) : m_fileName(name), m_inMemory(true), m_text(text) {
    NoteParserAllocations();
    m_cReader =
        xmlReaderForMemory(m_text.data(), static_cast<int>(m_text.size()), nullptr, nullptr, kParserOptions);
    m_reader = Wrapped(m_cReader);
    xmlResetLastError();
}

void Reader::CheckBoundsOnce() {
    if (m_checked) return;
    if (m_inMemory) {
        std::string_view rest = m_text;
        CheckDelivered(m_fileName, [&](char* to, int size) {
            const std::size_t n = std::min(rest.size(), static_cast<std::size_t>(size));
            rest.copy(to, n);
            rest.remove_prefix(n);
            return static_cast<int>(n);
        });
    } else {
        CheckBounds(m_fileName);
    }
    m_checked = true;
}

bool Advance(Reader& r) {
    using At = Reader::At;
    r.CheckBoundsOnce();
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
