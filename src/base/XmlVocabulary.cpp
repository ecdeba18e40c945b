#include "base/XmlVocabulary.h"

#include <libxml++/parsers/textreader.h>

#include <set>

#include "base/Log.h"
#include "base/XmlReader.h"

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
            if (!reader.move_to_first_attribute()) continue;
            do {
                const std::string attribute = reader.get_name().raw();
                // Namespace declarations and xml:space and the like belong to XML itself.
                if (attribute.starts_with("xml")) continue;
                if (!m_elements[known].HasAttribute(attribute) && unknownAttributes.insert(attribute).second)
                    analyzeLog.warning("Unknown attribute " + attribute + " of <" + element + "> in " + fileName +
                                       " is passed over!");
            } while (reader.move_to_next_attribute());
            reader.move_to_element();
        }
    } catch (const std::exception&) {
        // Not readable up to its end: the walk meets the same fault and ends the run.
    }
}
