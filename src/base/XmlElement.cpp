/*
 * Finds an element's attributes and children by a linear search in stored order, where the first
 * match wins, and writes the element as a start tag for messages.
 */
#include "base/XmlElement.h"

#include "base/helpers.h"

std::string XmlElement::Attribute(const std::string& attribute) const {
    for (const auto& [key, value] : attributes)
        if (key == attribute) return value;
    return "";
}

const XmlElement* XmlElement::Child(const std::string& child) const {
    for (const XmlElement& c : children)
        if (c.name == child) return &c;
    return nullptr;
}

std::string XmlElement::Shown() const {
    // With no attributes, or an empty first one, only the bare name is shown.
    if (attributes.empty() || attributes.front().second.empty()) return "<" + name + ">";
    // A line break is shown, so that the message stays on its line.
    const std::string value = replace(replace(attributes.front().second, "\r", "\\r"), "\n", "\\n");
    return "<" + name + " " + attributes.front().first + "=\"" + value + "\">";
}
