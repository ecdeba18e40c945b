#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "base/XmlReader.h"

namespace {

using xml::kLongestText;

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

// Feeds a pipe with a head and then a piece again and again, as a device or a file
// that never ends would, until the reading side is closed.
class EndlessInput {
public:
    EndlessInput(std::string head, std::string piece) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe");
        m_read = fds[0];
        m_writer = std::thread([w = fds[1], head = std::move(head), piece = std::move(piece)] {
            // With SIGPIPE blocked a closed reading side ends the loop by a failed write.
            sigset_t signals;
            sigemptyset(&signals);
            sigaddset(&signals, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &signals, nullptr);
            bool written = Write(w, head);
            while (written) written = Write(w, piece);
            close(w);
        });
    }
    ~EndlessInput() {
        close(m_read);
        m_writer.join();
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_read); }

private:
    static bool Write(int fd, const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    int m_read = -1;
    std::thread m_writer;
};

std::string Times(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

// A file that never ends is looked through only until it is refused, or until a NUL
// byte, at which the parser refuses it.
TEST(XmlReader, AnEndlessFileIsRefusedOrLeftToTheParser) {
    const std::string kRunsOn = " is refused at line 1: a tag, comment, processing instruction or declaration runs on "
                                "for more than 10000000 bytes, more than any holds";
    const struct {
        const char* name;
        std::string head, piece, message;
    } kCases[] = {
        {"an endless comment", "<a><!--", std::string(1 << 16, 'x'), kRunsOn},
        {"a tag of endless attributes", "<a", Times(" b=\"1\"", 10000),
         " is refused at line 1: a tag holds more than 10000 attributes, more than any holds"},
        {"an endless attribute value", "<a b=\"", std::string(1 << 16, 'x'), kRunsOn},
        {"an endless declaration", "<!DOCTYPE a [", Times("<!ENTITY b \"c\">", 4000), kRunsOn},
        {"endless text behind a NUL", std::string("<a>") + '\0', std::string(1 << 16, 'x'), ""},
    };
    for (const auto& c : kCases) {
        EndlessInput input(c.head, c.piece);
        try {
            xml::CheckBounds(input.Path());
            EXPECT_EQ(c.message, "") << c.name;
        } catch (const xml::NotWellFormed& e) {
            EXPECT_EQ(e.what(), input.Path() + c.message) << c.name;
        }
    }
    xml::CheckBounds("/dev/urandom");  // a NUL comes within a few hundred bytes
}

// The text in UTF-16, little-endian with its byte order mark, as the parser reads it
// by that mark alone.
std::string Utf16(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (char c : ascii) text += std::string{c, '\0'};
    return text;
}

// Attributes b0="" b1="" ... of distinct names.
std::string Attributes(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += " b" + std::to_string(i) + "=\"\"";
    return text;
}

// The bounds hold on what the parser delivers: the encoding does not stretch them, and
// the text of a comment is no markup. Entities of a document's own are refused
// wherever they are used, and a compressed file is not unpacked.
TEST(XmlReader, RefusesWhatGoesBeyondTheBoundsAsTheParserReadsIt) {
    const std::string kPieces =
        " is refused at line 2: more than 10000 pieces of text, comments and processing instructions stand between "
        "two tags, more than any value holds";
    const std::string kEntity = "\", and these files use none of their own: write the text it stands for in its place";
    // Each comment holds "<a>", a tag for a look at the bytes that takes "<!-->" for a whole comment.
    const std::string kFlood = "<SOPs>\n" + Times("<!--><a>-->", 10000) + "</SOPs>";
    const std::string kHalfText(kLongestText / 2, 'x');
    const struct {
        const char* name;
        std::string text, message;
    } kCases[] = {
        {"comments that hold a tag", kFlood, kPieces},
        {"the same in UTF-16", Utf16(kFlood), kPieces},
        {"as many pieces as a value may hold", "<SOPs>\n" + Times("<!--><a>-->", 9998) + "x</SOPs>", ""},
        {"text split by a comment", "<SOPs>" + kHalfText + "<!---->" + kHalfText + "x</SOPs>",
         " is refused at line 1: more than 10000000 bytes of text stand between two tags, more than any value holds"},
        {"an entity in an attribute", "<!DOCTYPE a [\n<!ENTITY big \"xxxxxxxxxx\">\n]><a b=\"&big;&big;\"/>",
         " is refused at line 2: it declares the entity \"big" + kEntity},
        {"a parameter entity", "<!DOCTYPE a [ <!ENTITY % p \"\"> ]><a/>",
         " is refused at line 1: it declares the entity \"p" + kEntity},
        {"a tag of many attributes", "<a" + Attributes(10001) + "/>",
         " is refused at line 1: a tag holds more than 10000 attributes, more than any holds"},
        {"gzip", std::string("\x1F\x8B\x08\x00", 4) + "rest",
         " is refused at line 1: it is compressed; it is read only as plain XML"},
    };
    for (const auto& c : kCases) {
        xml::Reader reader(c.text, "project.xml");
        try {
            while (xml::Advance(reader)) {
            }
            EXPECT_EQ(c.message, "") << c.name;
        } catch (const xml::NotWellFormed& e) {
            EXPECT_EQ(e.what(), "project.xml" + c.message) << c.name;
        }
    }
}

}  // namespace
