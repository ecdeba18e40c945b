// One element of a configuration file as read whole: its name, where it stands, the
// attributes its file's vocabulary names, its text and the elements in it that the
// vocabulary knows. The walks read their values from it by element and parent, so that
// no value is ever taken from a neighbour, whatever the layout around it.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct XmlElement {
    std::string name;
    int line = 0;  // the line of its start tag
    // The text right behind its start tag (a value element's value), and the line where
    // that text ends.
    std::string text;
    int textLine = 0;
    // The attributes that the vocabulary names for it, as written ("" when absent).
    std::vector<std::pair<std::string, std::string>> attributes;
    // Its known child elements in file order; unknown ones are left out.
    std::vector<XmlElement> children;

    std::string Attribute(const std::string& attribute) const;
    // The first child of that name, or nullptr.
    const XmlElement* Child(const std::string& child) const;
    // "<Periods format=\"timeStamps\">": the name, with the first attribute that its
    // vocabulary names when that is given, to show which element a message means.
    std::string Shown() const;
};
