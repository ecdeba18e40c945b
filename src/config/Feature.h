// One feature of a data source: how its files are named and how its lines are laid out.
#pragma once

#include <string>

namespace xml {
class Reader;
}
struct XmlElement;

class Feature {
public:
    Feature() = default;
    // Reads a "Feature" element; leaves the reader on its end tag. nr has no effect.
    // `where` names the file and the definition for the messages on its numbers
    // ("f.xml of the data source type \"EEG\""); with none, they are read leniently.
    Feature(xml::Reader& reader, int nr, const std::string& where = "");
    // The same from a "Feature" element read whole.
    Feature(const XmlElement& element, const std::string& where);
    virtual ~Feature() = default;

    const std::string& getFileExtension() const { return m_sFileExtension; }
    const std::string& getAbbreviation() const { return m_sAbbreviation; }
    int getColumnsBefore() const { return m_iColumnsBefore; }

    std::string m_sFileExtension;
    std::string m_sAbbreviation;
    int m_iColumnsBefore = 0;
};
