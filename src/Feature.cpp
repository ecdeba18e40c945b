#include "Feature.h"

#include <cmath>
#include <limits>

#include "XmlReader.h"
#include "helpers.h"

namespace {

// Cuts toward zero; values beyond the range of int (or not a number) must not
// reach the conversion, whose result would be undefined.
int TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

Feature::Feature(xmlpp::TextReader& reader, int) {
    if (xml::Name(reader) != "Feature") return;
    m_iColumnsBefore = TruncateToInt(Interpret(trim(xml::Attribute(reader, "columnsBefore"))));
    while (xml::Advance(reader) && xml::Name(reader) != "Feature") {
        const std::string name = xml::Name(reader);
        if (name == "Abbreviation" || name == "FileExtension")
            (name == "Abbreviation" ? m_sAbbreviation : m_sFileExtension) = trim(xml::ReadValue(reader));
    }
}
