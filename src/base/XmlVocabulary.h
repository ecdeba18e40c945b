// The element and attribute names that the walk over one configuration file reads.
// The walk names each of them through Element and Attribute, which the compiler
// evaluates: a name missing from the vocabulary does not compile. So the vocabulary is
// exactly what the walk can read, and every other name in a file can be reported as
// passed over.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct XmlElementNames {
    std::string_view element;
    std::array<std::string_view, 10> attributes{};  // unused places stay empty

    constexpr bool HasAttribute(std::string_view attribute) const {
        for (std::string_view a : attributes)
            if (!a.empty() && a == attribute) return true;
        return false;
    }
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

private:
    std::span<const XmlElementNames> m_elements;
};
