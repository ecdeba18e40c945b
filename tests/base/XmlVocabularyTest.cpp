/*
 * Tests the check that warns of element and attribute names missing from a vocabulary, against a
 * vocabulary of two elements. Each check runs in a child process so that the warnings it writes to
 * standard error can be captured and compared.
 */
#include "base/XmlVocabulary.h"

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// Names are matched with their case: item and Name draw warnings, while Item and name do not.
constexpr XmlElementNames kNames[] = {
    {"Root", {"type"}},
    {"Item", {"name", "size"}},
};
constexpr XmlVocabulary kVocabulary{kNames};

// The warnings that checking `text` writes to standard error, without time and prefix.
std::string WarningsFor(const std::string& text) {
    ScratchDir dir;
    const std::string file = dir.File("names.xml");
    ScratchDir::Write(file, text);
    // Warnings never end the run, so the child must exit with status 0.
    const ChildResult r = RunInChild([&] { kVocabulary.WarnOfUnknownNames(file); });
    EXPECT_EQ(r.status, 0) << r.err;
    std::string warnings;
    // Each warning follows " WARNING: ", ten characters long, and runs to its line end; the time
    // and prefix in front of it are dropped.
    for (size_t at = r.err.find(" WARNING: "); at != std::string::npos; at = r.err.find(" WARNING: ", at + 1)) {
        const size_t end = r.err.find('\n', at);
        warnings += r.err.substr(at + 10, end - at - 10) + "\n";
    }
    std::string::size_type p;
    while ((p = warnings.find(file)) != std::string::npos) warnings.replace(p, file.size(), "FILE");
    return warnings;
}

TEST(XmlVocabulary, NamesEachUnknownElementAndAttributeOnce) {
    // Itme is named once though it stands twice, and typ is named only for Root and not again on
    // Item. The attributes of the unknown Itme, such as colour, draw no warning, nor does the
    // namespace declaration.
    EXPECT_EQ(WarningsFor("<?xml version=\"1.0\"?>\n"
                          "<!-- comments and text are no names -->\n"
                          "<Root type=\"a\" typ=\"b\" xmlns:x=\"urn:x\">\n"
                          "  <Item name=\"n\" size=\"1\">text</Item>\n"
                          "  <Itme name=\"n\" colour=\"red\">a misspelt element</Itme>\n"
                          "  <Item Name=\"n\" typ=\"c\"/>\n"
                          "  <Itme/>\n"
                          "  <item/>\n"
                          "</Root>\n"),
              "Unknown attribute typ of <Root> in FILE is passed over!\n"
              "Unknown element <Itme> in FILE is passed over!\n"
              "Unknown attribute Name of <Item> in FILE is passed over!\n"
              "Unknown element <item> in FILE is passed over!\n");
}

// The reader parses ahead, so how many names of a broken file are checked before the
// fault is the parser's affair; the check must only return quietly.
TEST(XmlVocabulary, LeavesAFileItCannotReadToItsReader) {
    // Root and Item are known and Unseen lies beyond the fault, so no warning is expected; an
    // empty file gives none either.
    EXPECT_EQ(WarningsFor("<Root>\n  <Item>\n</Root>\n<Unseen/>\n"), "");
    EXPECT_EQ(WarningsFor(""), "");

    // A missing file also leaves the check with status 0 and nothing written at all.
    const ChildResult r = RunInChild([] { kVocabulary.WarnOfUnknownNames("/no/such/file.xml"); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
