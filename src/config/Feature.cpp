#include "config/Feature.h"

#include "base/XmlReader.h"
#include "config/ConfigurationNames.h"
#include "base/helpers.h"

Feature::Feature(xml::Reader& reader, int, const std::string& where) {
    if (xml::Name(reader) != InFeatures("Feature")) return;
    m_iColumnsBefore = ReadCount(trim(xml::Attribute(reader, InFeatures("Feature", "columnsBefore"))),
                                 where.empty() ? "" : "\"columnsBefore\" in " + where);
    while (xml::Advance(reader) && xml::Name(reader) != InFeatures("Feature")) {
        const std::string name = xml::Name(reader);
        if (name == InFeatures("Abbreviation") || name == InFeatures("FileExtension"))
            (name == InFeatures("Abbreviation") ? m_sAbbreviation : m_sFileExtension) = trim(xml::ReadValue(reader));
    }
}
