// The element and attribute names that the walk over one configuration file reads,
// and the layout of that file: for every element the parents it may stand in, how often
// it may stand in one, and what it must hold. The walk names each element and
// attribute through Element and Attribute, which the compiler evaluates: a name
// missing from the vocabulary does not compile. So the vocabulary is exactly what the
// walk can read, and every other name in a file can be reported as passed over; the
// walk, the check of the layout and the docs' table of elements follow one description.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/XmlElement.h"

namespace xml {
class Reader;
}

// How often an element may stand in one parent: a setting is read once, so a second
// one would be lost; a container of several (data sources, period groups) adds up.
enum class Occurs { Many, Once };
// What becomes of a known element in a parent where it has no effect: a warning and
// the element is passed over, or, where passing it over would lose or merge data
// without a trace, the end of the run.
enum class Misplaced { Warned, Refused };

struct XmlElementNames {
    std::string_view element;
    std::array<std::string_view, 10> attributes{};  // unused places stay empty
    std::array<std::string_view, 3> parents{};      // none: the root of the file
    Occurs occurs = Occurs::Many;
    Misplaced misplaced = Misplaced::Warned;
    std::array<std::string_view, 2> holds{};  // the children it must hold, once each

    constexpr bool HasAttribute(std::string_view attribute) const {
        for (std::string_view a : attributes)
            if (!a.empty() && a == attribute) return true;
        return false;
    }
    constexpr bool IsRoot() const { return parents[0].empty(); }
    constexpr bool StandsIn(std::string_view parent) const {
        for (std::string_view p : parents)
            if (!p.empty() && p == parent) return true;
        return false;
    }
};

// Which slips in the layout CheckLayout writes a warning for; a slip that is refused
// ends the run whatever this says.
enum class LayoutWarnings {
    All,
    InRoot,  // only those of an element that stands directly in the first of the ancestors
};

class XmlVocabulary {
public:
    constexpr explicit XmlVocabulary(std::span<const XmlElementNames> elements) : m_elements(elements) {}

    // The name itself, for the walk to compare or read.
    consteval const char* Element(const char* name) const {
        if (IndexOf(name) == kNone) throw "the element is not in the vocabulary of its file";
        return name;
    }
    consteval const char* Attribute(const char* element, const char* name) const {
        const std::size_t e = IndexOf(element);
        if (e == kNone || !m_elements[e].HasAttribute(name)) throw "the attribute is not in the vocabulary of its element";
        return name;
    }

    // An index rather than a pointer: g++ with UndefinedBehaviorSanitizer cannot compare
    // a pointer into the table with nullptr during constant evaluation.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    constexpr std::size_t IndexOf(std::string_view element) const {
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            if (m_elements[i].element == element) return i;
        return kNone;
    }

    // Walks the file and writes one warning for every element name and every attribute
    // name (of a known element) that the vocabulary lacks, once per name. A file that
    // cannot be read is left to the walk that reads it, which reports it.
    void WarnOfUnknownNames(const std::string& fileName) const;

    // Reads the element whose start tag the reader stands on, with all the elements in
    // it that the vocabulary knows, and leaves the reader on its end tag. An unknown
    // element is passed over with everything in it, and nothing else. One that holds
    // more than `mostElements` known elements ends the run naming the file (`fileName`)
    // and its line: a file given by mistake is not read into memory to its end (an
    // element takes about 150 bytes there).
    static constexpr int kMostElements = 1000000;
    XmlElement Read(xml::Reader& reader, const std::string& fileName, int mostElements = kMostElements) const;
    // Passes over the element whose start tag the reader stands on, up to its end tag.
    static void Skip(xml::Reader& reader);

    // Checks `element` against the layout: where it stands (when `ancestors`, the root
    // first and its parent last, are given), then every element in it. A known element
    // in a parent where it has no effect is warned about naming the parent where it
    // does, and not looked into; one that the layout refuses there, an element given
    // twice where it is read once, and a part missing from a whole end the run. Each
    // message names the file, the line or lines, the element and the elements around it.
    void CheckLayout(const XmlElement& element, std::vector<const XmlElement*> ancestors, const std::string& fileName,
                     LayoutWarnings warnings = LayoutWarnings::All) const;
    // Ends the run: `later` repeats `earlier` in the last of `ancestors` (the root first),
    // which reads one of them. `shown` is how the message names them.
    [[noreturn]] static void RefuseSecond(const std::string& shown, const XmlElement& earlier, const XmlElement& later,
                                          const std::vector<const XmlElement*>& ancestors,
                                          const std::string& fileName);

private:
    // `whole` names the element read whole, for the message.
    XmlElement Read(xml::Reader& reader, std::string name, int& elements, int mostElements,
                    const std::string& whole) const;
    void Check(const XmlElement& element, std::vector<const XmlElement*>& ancestors, const std::string& fileName,
               LayoutWarnings warnings) const;

    std::span<const XmlElementNames> m_elements;
};
