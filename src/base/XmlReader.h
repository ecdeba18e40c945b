// The configuration readers walk an XML file as a flat run of nodes in document
// order (start tags, end tags, text) and look only at node names. These functions
// give that view of libxml++'s pull reader in one place: std::string texts (bytes,
// not UTF-8 characters), no attributes on end tags, and a dependable end of the
// document, after which every name is empty.
//
// The walks count on the node run of a file laid out with line breaks, in which
// exactly one text node stands between two neighbouring tags, and they must read
// every other layout of the same elements alike. So the reader shows any file that
// way: comments, processing instructions and the document type declaration are
// dropped, the character data between two tags (CDATA included) is joined into one
// text node, and where no character data stands between two tags an empty text node
// takes its place. An empty-element tag such as <TFWmaxs/> is shown as
// <TFWmaxs></TFWmaxs>, start tag, empty text and end tag, since a walk that met no
// end tag would take what follows for its value.
//
// A document that declares an entity of its own (<!ENTITY x "...">) is refused by
// CheckBounds: the files have no use for one, and its text, put in the place of each
// reference, could grow a value far beyond any bound. A reference that still reaches
// the reader, to an entity declared nowhere, ends the run in the text of an element,
// naming the file and the line. The predefined entities and character references
// (&amp;, &#233;) read as the characters they stand for. Nothing outside the file is
// ever loaded through it: no external entity, no external DTD, and no other file than
// the one named, read as it is (a compressed file is not unpacked).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xmlpp {
class TextReader;
}
struct _xmlTextReader;

namespace xml {

// A document that is not well-formed, or that CheckBounds refuses: the text names the
// file, the line where the reader met the fault and what it is.
class NotWellFormed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most that stands between two tags of a file, as the parser delivers it (in
// UTF-8, whatever the file's encoding): bytes of text (character data and CDATA
// sections), and pieces (texts, CDATA sections, comments, processing instructions and
// declarations). The parser keeps the pieces of an element until the element ends,
// so a file padded or flooded with them would be read into memory to its end, if it
// has one. A tag, comment, processing instruction or declaration, and the attribute
// values of one tag, hold at most kLongestText bytes too.
constexpr std::size_t kLongestText = 10000000;
constexpr int kMostPieces = 10000;
// The most attributes one tag holds: the parser compares each with all before it.
constexpr int kMostAttributes = 10000;

// Parses the file once, keeping nothing of it, and throws NotWellFormed naming the
// file and the line where it goes beyond the bounds above, where it declares an
// entity, or when it is compressed. A file that cannot be read passes, and so does
// the rest of a file from its first fault of form: the walk names that fault.
void CheckBounds(const std::string& fileName);

class Reader {
public:
    // Opens the file; throws xmlpp::internal_error when it cannot be opened.
    explicit Reader(const std::string& fileName);
    // Reads the document `text`; `name` stands for the file in messages.
    Reader(std::string_view text, const std::string& name);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

private:
    friend bool Advance(Reader& reader);
    friend std::string Name(Reader& reader);
    friend std::string Value(Reader& reader);
    friend std::string Attribute(Reader& reader, const std::string& name);
    friend bool OnStartTag(Reader& reader);
    friend bool OnEndTag(Reader& reader);
    friend int Line(Reader& reader);

    // Runs a call on the underlying reader, which may meet a fault of the document
    // at any call, since it parses ahead.
    template <class Call>
    auto Checked(Call call) -> decltype(call());
    // Called once the tag the underlying reader stands on is the current node.
    void NoteEmptyElement();
    // The line of the node the underlying reader stands on.
    int NodeLine() const;
    [[noreturn]] void RefuseEntityReference();
    // CheckBounds on the file, or the same on the document in memory, before the first read.
    void CheckBoundsOnce();

    // Where the walk stands. The underlying reader stands on the current node, except on
    // a text this view made or joined, where it already stands on the node behind it
    // (or at the end of the document), and behind an empty-element tag, where it stays
    // on that tag until the tag's end has been shown.
    enum class At {
        Node,              // the underlying reader's node
        EmptyElement,      // the same, an empty-element tag: its empty text and end tag come next
        EmptyElementText,  // that empty text
        EmptyElementEnd,   // that end tag
        TextBeforeNode,    // text; the underlying reader's node comes next
        LastText,          // text; the document ends behind it
        End,
    };
    bool OnNode() const { return m_at == At::Node || m_at == At::EmptyElement; }
    bool OnText() const { return m_at == At::TextBeforeNode || m_at == At::LastText || m_at == At::EmptyElementText; }

    std::string m_fileName;
    bool m_inMemory = false;  // the document is m_text, not the file
    bool m_checked = false;   // the bounds have been checked
    std::string m_text;       // the parser reads a document in memory from here
    std::unique_ptr<xmlpp::TextReader> m_reader;
    _xmlTextReader* m_cReader = nullptr;  // the libxml2 reader underneath, owned by m_reader
    At m_at = At::Node;
    std::string m_textValue;    // the text when OnText()
    std::string m_closingName;  // the name of the empty-element tag
    bool m_lastWasTag = false;  // the node shown last was a start or end tag
    int m_textLine = 0;         // the line where the text begins when OnText()
};

// Moves to the next node. Returns false at the end of the document and on every
// call after it. A document that is not well-formed throws NotWellFormed when the
// reader meets the fault, and one that CheckBounds refuses at the first call (a
// document in memory is checked alike); a walk never goes on after that. The parser
// running out of memory throws std::bad_alloc.
bool Advance(Reader& reader);

// Stays when the current node is named `name`, else advances until one is.
// Returns false when the document ends first.
bool SkipTo(Reader& reader, const std::string& name);

// The current node's name: the element name for start and end tags, "#text" for
// text, "" after the end of the document.
std::string Name(Reader& reader);

// The current node's text; "" for tags.
std::string Value(Reader& reader);

// The attribute of the current start tag; "" when it has none of that name and
// on every node that is not a start tag (libxml++ would repeat the start tag's
// attributes on the end tag).
std::string Attribute(Reader& reader, const std::string& name);

// Whether the current node is a start tag (an empty-element tag included) or an
// end tag.
bool OnStartTag(Reader& reader);
bool OnEndTag(Reader& reader);

// The line of the file where the current node stands (for a text over several lines,
// the line where it ends; for an end tag, the line of its start tag); 0 after the end
// of the document.
int Line(Reader& reader);

// libxml++'s pull reader on the file, read and parsed as Reader does: for a walk that
// looks at the nodes as they are. Throws xmlpp::internal_error when the file cannot
// be opened.
std::unique_ptr<xmlpp::TextReader> OpenTextReader(const std::string& fileName);

// True when the file holds nothing but white space (or nothing at all). libxml2
// reports such a file as a parse error on the first read; the readers treat it
// as a file without a first node.
bool IsBlankFile(const std::string& fileName);

}  // namespace xml
