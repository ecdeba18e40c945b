#include <gtest/gtest.h>

#include <string>

#include "base/XmlReader.h"

namespace {

// A message about a value names its line even when no text stands between its tags:
// the walk then shows an empty text that the file does not hold, at the line of the
// tag behind it.
TEST(XmlReader, AnEmptyValueIsNamedAtTheLineOfItsTag) {
    xml::Reader reader("<Periods><Period><Start></Start>\n<End/>\n</Period></Periods>\n", "patients.xml");
    struct Value {
        std::string element;
        int line;
    };
    for (const Value& v : {Value{"Start", 1}, Value{"End", 2}}) {
        ASSERT_TRUE(xml::SkipTo(reader, v.element));
        ASSERT_TRUE(xml::Advance(reader));
        EXPECT_EQ(xml::Name(reader), "#text") << v.element;
        EXPECT_EQ(xml::Value(reader), "") << v.element;
        EXPECT_EQ(xml::Line(reader), v.line) << v.element;
    }
    while (xml::Advance(reader)) {
    }
    EXPECT_EQ(xml::Line(reader), 0);
}

}  // namespace
