/*
 * Builds a Feature from a features.xml element. The reader constructor reads the whole element
 * first and hands it to the element constructor. That constructor takes the column count and the
 * trimmed abbreviation and file extension.
 */
#include "config/Feature.h"

#include "base/XmlReader.h"
#include "config/ConfigurationNames.h"
#include "base/helpers.h"

Feature::Feature(xml::Reader& reader, int, const std::string& where) {
    // On any other element the feature keeps its default values.
    if (xml::Name(reader) != InFeatures("Feature")) return;
    *this = Feature(kFeaturesFileNames.Read(reader, "features.xml"), where);
}

Feature::Feature(const XmlElement& element, const std::string& where) {
    m_iColumnsBefore = ReadCount(trim(element.Attribute(InFeatures("Feature", "columnsBefore"))),
                                 where.empty() ? "" : "\"columnsBefore\" in " + where);
    // Without the child, the abbreviation stays empty; the file extension below works the same
    // way.
    if (const XmlElement* abbreviation = element.Child(InFeatures("Abbreviation")))
        m_sAbbreviation = trim(abbreviation->text);
    if (const XmlElement* extension = element.Child(InFeatures("FileExtension")))
        m_sFileExtension = trim(extension->text);
}
