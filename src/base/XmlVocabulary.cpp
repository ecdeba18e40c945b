/*
 * Checks a configuration XML file against a table of known elements and their attributes, then
 * reads and checks it. WarnOfUnknownNames makes its own pass over the file and warns once about
 * each unknown element or attribute name. Read builds an XmlElement tree of the known elements
 * only and passes over unknown elements and everything in them. CheckLayout then walks that tree
 * with a stack of ancestors. It checks where each element stands, whether it repeats a read-once
 * element, and whether it lacks a required part.
 */
#include "base/XmlVocabulary.h"

#include <libxml++/parsers/textreader.h>

#include <set>
#include <utility>
#include <vector>

#include "base/Activity.h"
#include "base/Log.h"
#include "base/XmlReader.h"

// The two sets are kept for the whole file, so a name is warned about at its first use only. For
// attributes the set is keyed by the attribute name alone, so an unknown attribute that appears on
// two elements gives one warning.
void XmlVocabulary::WarnOfUnknownNames(const std::string& fileName) const {
    std::set<std::string> unknownElements;
    std::set<std::string> unknownAttributes;
    try {
        xml::CheckBounds(fileName);
        const std::unique_ptr<xmlpp::TextReader> opened = xml::OpenTextReader(fileName);
        xmlpp::TextReader& reader = *opened;
        while (reader.read()) {
            if (reader.get_node_type() != xmlpp::TextReader::Element) continue;
            const std::string element = reader.get_name().raw();
            const std::size_t known = IndexOf(element);
            if (known == kNone) {
                if (unknownElements.insert(element).second)
                    analyzeLog.warning("Unknown element <" + element + "> in " + fileName + " is passed over!");
                continue;
            }
            // Attributes are checked only on known elements; an unknown element has already been
            // warned about as a whole.
            if (!reader.move_to_first_attribute()) continue;
            do {
                const std::string attribute = reader.get_name().raw();
                // Namespace declarations and xml:space and the like belong to XML itself.
                if (attribute.starts_with("xml")) continue;
                if (!m_elements[known].HasAttribute(attribute) && unknownAttributes.insert(attribute).second)
                    analyzeLog.warning("Unknown attribute " + attribute + " of <" + element + "> in " + fileName +
                                       " is passed over!");
            } while (reader.move_to_next_attribute());
            // This returns the reader from the attributes to the element node, so the next read()
            // moves on from the element.
            reader.move_to_element();
        }
    } catch (const std::exception&) {
        // Not readable up to its end: the walk meets the same fault and ends the run.
        // Memory that ran out is no fault of the file.
        Activity::PassOnOutOfMemory();
    }
}

XmlElement XmlVocabulary::Read(xml::Reader& reader, const std::string& fileName, int mostElements) const {
    int elements = 0;
    std::string name = xml::Name(reader);
    // This text is built once, for the outermost element. Every nested call reports an overflow
    // under this name, not under the element being read at that moment.
    const std::string whole = "<" + name + "> at line " + std::to_string(xml::Line(reader)) + " of " + fileName;
    return Read(reader, std::move(name), elements, mostElements, whole);
}

XmlElement XmlVocabulary::Read(xml::Reader& reader, std::string name, int& elements, int mostElements,
                               const std::string& whole) const {
    XmlElement element;
    element.line = xml::Line(reader);
    const std::size_t known = IndexOf(name);
    element.name = std::move(name);
    if (known != kNone)
        for (std::string_view a : m_elements[known].attributes)
            if (!a.empty()) element.attributes.emplace_back(a, xml::Attribute(reader, std::string(a)));
    // `first` is true only for the node right after the start tag, so text is taken only when it
    // comes before any child element.
    for (bool first = true; xml::Advance(reader); first = false) {
        // Its own end tag: each element in it is read up to its end tag.
        if (xml::OnEndTag(reader)) break;
        if (xml::OnStartTag(reader)) {
            std::string child = xml::Name(reader);
            // An unknown child is never counted and never kept, so a tree from Read holds known
            // elements only.
            if (IndexOf(child) == kNone) {
                Skip(reader);
                continue;
            }
            // `elements` is shared by reference across the whole recursion. With the default of
            // 1000000, the 1000001st known element ends the run.
            if (++elements > mostElements)
                analyzeLog.error(whole + " holds more than " + std::to_string(mostElements) +
                                 " elements, more than any configuration holds!");
            element.children.push_back(Read(reader, std::move(child), elements, mostElements, whole));
        } else if (first) {
            element.text = xml::Value(reader);
            element.textLine = xml::Line(reader);
        }
    }
    return element;
}

void XmlVocabulary::Skip(xml::Reader& reader) {
    // Only the depth is tracked; the end tag met at depth 0 belongs to the skipped element itself.
    // For example, in <a><b></b></a> the end tag of b takes the depth from 1 back to 0, and the
    // end tag of a then returns.
    int depth = 0;
    while (xml::Advance(reader)) {
        if (xml::OnStartTag(reader)) {
            ++depth;
        } else if (xml::OnEndTag(reader)) {
            if (depth == 0) return;
            --depth;
        }
    }
}

namespace {

// "<Periods format=\"timeStamps\"> (line 11) in <IncludePeriods> (line 10) in ...": the
// elements around a slip, its parent first; the root only when it is the parent.
std::string Around(const std::vector<const XmlElement*>& ancestors) {
    std::string shown;
    // This walks from the parent towards the root. When the list holds two or more entries, the
    // loop stops before index 0, so [root, A, B] shows "B in A". A list of just [root] shows the
    // root.
    for (std::size_t i = ancestors.size(); i-- > 0;) {
        if (i == 0 && ancestors.size() > 1) break;
        shown += (shown.empty() ? "" : " in ") + ancestors[i]->Shown() + " (line " +
                 std::to_string(ancestors[i]->line) + ")";
    }
    return shown;
}

// Empty slots are left out. For example, {"A", "B", ""} with "or" gives "<A> or <B>".
std::string Listed(std::span<const std::string_view> names, const char* conjunction) {
    std::string list;
    for (std::string_view n : names)
        if (!n.empty()) list += (list.empty() ? "<" : std::string(" ") + conjunction + " <") + std::string(n) + ">";
    return list;
}

}  // namespace

void XmlVocabulary::RefuseSecond(const std::string& shown, const XmlElement& earlier, const XmlElement& later,
                                 const std::vector<const XmlElement*>& ancestors, const std::string& fileName) {
    analyzeLog.error(shown + " at lines " + std::to_string(earlier.line) + " and " + std::to_string(later.line) +
                     " of " + fileName + " is given twice in " + Around(ancestors) +
                     ": it is read once there, so one of them would be lost!");
}

void XmlVocabulary::CheckLayout(const XmlElement& element, std::vector<const XmlElement*> ancestors,
                                const std::string& fileName, LayoutWarnings warnings) const {
    // The by-value vector in CheckLayout gives Check its own copy to push onto and pop from.
    Check(element, ancestors, fileName, warnings);
}

void XmlVocabulary::Check(const XmlElement& element, std::vector<const XmlElement*>& ancestors,
                          const std::string& fileName, LayoutWarnings warnings) const {
    const std::size_t known = IndexOf(element.name);
    if (known == kNone) return;
    const XmlElementNames& names = m_elements[known];
    auto at = [&] { return "<" + element.name + "> at line " + std::to_string(element.line) + " of " + fileName; };
    // An element whose table entry has no parents (a root element) stands in no parent, so it is
    // flagged whenever it is nested. The return after the messages means a misplaced element's
    // children are never checked.
    if (!ancestors.empty() && !names.StandsIn(ancestors.back()->name)) {
        const std::string stands = at() + " stands in " + Around(ancestors);
        if (names.misplaced == Misplaced::Refused)
            analyzeLog.error(stands + ", but it belongs " +
                             (names.IsRoot() ? "nowhere but at the root of the file"
                                             : "in " + Listed(names.parents, "or")) + "!");
        // With InRoot, a misplaced element is warned about only when its parent is the first
        // ancestor.
        if (warnings == LayoutWarnings::All || ancestors.size() == 1)
            analyzeLog.warning(stands + ", where it has no effect: it takes effect " +
                               (names.IsRoot() ? "only as the root of the file"
                                               : "in " + Listed(names.parents, "or")) + ". It is passed over!");
        return;
    }
    ancestors.push_back(&element);
    for (std::size_t c = 0; c < element.children.size(); ++c) {
        const XmlElement& child = element.children[c];
        const std::size_t k = IndexOf(child.name);
        // Children come from Read and are all known, so k is an index into the table. Only
        // read-once elements that stand in this parent are compared with their earlier siblings;
        // the first repeat ends the run.
        if (m_elements[k].occurs != Occurs::Once || !m_elements[k].StandsIn(element.name)) continue;
        for (std::size_t earlier = 0; earlier < c; ++earlier)
            if (element.children[earlier].name == child.name)
                RefuseSecond("<" + child.name + ">", element.children[earlier], child, ancestors, fileName);
    }
    for (std::string_view part : names.holds)
        if (!part.empty() && element.Child(std::string(part)) == nullptr) {
            // The element is popped first, so Around names only the elements around it, since at()
            // already names the element itself.
            ancestors.pop_back();
            analyzeLog.error(at() + (ancestors.empty() ? "" : " in " + Around(ancestors)) + " has no <" +
                             std::string(part) + ">: it must hold " + Listed(names.holds, "and") + ", once each!");
        }
    for (const XmlElement& child : element.children) Check(child, ancestors, fileName, warnings);
    ancestors.pop_back();
}
