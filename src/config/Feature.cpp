#include "config/Feature.h"

#include "base/XmlReader.h"
#include "base/helpers.h"

Feature::Feature(xmlpp::TextReader& reader, int) {
    if (xml::Name(reader) != "Feature") return;
    m_iColumnsBefore = TruncateToward<int>(Interpret(trim(xml::Attribute(reader, "columnsBefore"))));
    while (xml::Advance(reader) && xml::Name(reader) != "Feature") {
        const std::string name = xml::Name(reader);
        if (name == "Abbreviation" || name == "FileExtension")
            (name == "Abbreviation" ? m_sAbbreviation : m_sFileExtension) = trim(xml::ReadValue(reader));
    }
}
