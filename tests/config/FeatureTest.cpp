#include <gtest/gtest.h>

#include <climits>

#include "config/Feature.h"
#include "support/ConfigFiles.h"

namespace {

TEST(Feature, ReadsColumnsBeforeAbbreviationAndExtension) {
    struct Case {
        const char* element;
        int columnsBefore;
        const char* abbreviation;
        const char* extension;
    };
    const Case cases[] = {
        {"<Feature columnsBefore=\"2\" columnsAfter=\"5\">\n <Abbreviation>E</Abbreviation>\n"
         " <FileExtension>.eng</FileExtension>\n</Feature>",
         2, "E", ".eng"},
        // the number is cut toward zero, sums are evaluated, blanks are trimmed
        {"<Feature columnsBefore=\"2.9\"></Feature>", 2, "", ""},
        {"<Feature columnsBefore=\"1+1\"></Feature>", 2, "", ""},
        {"<Feature columnsBefore=\" 3 \"></Feature>", 3, "", ""},
        {"<Feature></Feature>", 0, "", ""},
        {"<Feature columnsBefore=\"1e30\"></Feature>", INT_MAX, "", ""},
        // values are trimmed; the order of the two elements does not matter
        {"<Feature>\n<FileExtension>\n\t.var \r\n</FileExtension>\n<Abbreviation> V </Abbreviation>\n</Feature>", 0,
         "V", ".var"},
        // unknown elements are passed over
        {"<Feature><Unit>mV</Unit><Abbreviation>A</Abbreviation></Feature>", 0, "A", ""},
        // an empty-element tag ends the feature: what follows is not its own
        {"<Feature columnsBefore=\"1\"/>\n<Abbreviation>A</Abbreviation>", 1, "", ""},
    };
    for (const auto& c : cases) {
        auto x = ReaderAt(std::string("<Root>") + c.element + "<After/></Root>", "Feature");
        Feature f(x->reader, 7);
        EXPECT_EQ(f.getColumnsBefore(), c.columnsBefore) << c.element;
        EXPECT_EQ(f.getAbbreviation(), c.abbreviation) << c.element;
        EXPECT_EQ(f.getFileExtension(), c.extension) << c.element;
        // left on the end tag: the next tag is the one after the element
        EXPECT_EQ(xml::Name(x->reader), "Feature") << c.element;
        EXPECT_TRUE(xml::OnEndTag(x->reader)) << c.element;
        ASSERT_TRUE(xml::SkipTo(x->reader, "After"));
    }
}

TEST(Feature, OnAnotherNodeStaysEmptyAndDoesNotMove) {
    auto x = ReaderAt("<Root><Other columnsBefore=\"4\"><Abbreviation>A</Abbreviation></Other></Root>", "Other");
    Feature f(x->reader, 0);
    EXPECT_EQ(f.getColumnsBefore(), 0);
    EXPECT_EQ(f.getAbbreviation(), "");
    EXPECT_EQ(xml::Name(x->reader), "Other");
}

}  // namespace
