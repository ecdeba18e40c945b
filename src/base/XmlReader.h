// The configuration readers walk an XML file as a flat run of nodes in document
// order (start tags, end tags, text, comments) and look only at node names.
// These functions give that view of libxml++'s pull reader in one place:
// std::string texts (bytes, not UTF-8 characters), no attributes on end tags,
// and a dependable end of the document, after which every name is empty.
#pragma once

#include <exception>
#include <string>

namespace xmlpp {
class TextReader;
}

namespace xml {

// Moves to the next node. Returns false at the end of the document and on every
// call after it. A document that is not well-formed throws xmlpp::parse_error
// when the reader meets the fault; a walk never goes on after that.
bool Advance(xmlpp::TextReader& reader);

// Stays when the current node is named `name`, else advances until one is.
// Returns false when the document ends first.
bool SkipTo(xmlpp::TextReader& reader, const std::string& name);

// The current node's name: the element name for start and end tags, "#text",
// "#comment" and the like for other nodes, "" after the end of the document.
std::string Name(xmlpp::TextReader& reader);

// The current node's text; "" for tags.
std::string Value(xmlpp::TextReader& reader);

// On the start tag of a value element: moves to the text node behind it, takes
// its text and moves on to the end tag.
std::string ReadValue(xmlpp::TextReader& reader);

// The attribute of the current start tag; "" when it has none of that name and
// on every node that is not a start tag (libxml++ would repeat the start tag's
// attributes on the end tag).
std::string Attribute(xmlpp::TextReader& reader, const std::string& name);

// True when the file holds nothing but white space (or nothing at all). libxml2
// reports such a file as a parse error on the first read; the readers treat it
// as a file without a first node.
bool IsBlankFile(const std::string& fileName);

// The text of a reader exception, without the line break libxml2 ends it with.
std::string Reason(const std::exception& e);

}  // namespace xml
