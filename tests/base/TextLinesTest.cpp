#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/TextLines.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// Lines longer than the reader takes in one piece come whole, with the rules for
// every line: the byte order mark and a carriage return before the line end go.
TEST(TextLines, LongLinesAreReadWhole) {
    ScratchDir scratch;
    const std::string path = scratch.File("long.txt");
    const std::string long1(200000, 'x'), long2 = std::string(65535, 'y') + "\r";
    ScratchDir::Write(path, "\xEF\xBB\xBF" "a b\r\n" + long1 + "\n\n" + long2 + "\nlast");
    TextLines lines(path, "File");
    std::vector<std::string> read;
    while (lines.NextLine()) read.emplace_back(lines.Line());
    EXPECT_EQ(read, (std::vector<std::string>{"a b", long1, "", std::string(65535, 'y'), "last"}));
    EXPECT_FALSE(lines.ReadFailed());
}

// A device or a file without line breaks (here endless) ends the run at the bound,
// not when the memory runs out.
TEST(TextLines, ALineLongerThanAnyValidOneEndsTheRun) {
    ScratchDir scratch;
    const std::string path = scratch.File("pat1.sleep");
    std::filesystem::create_symlink("/dev/zero", path);
    const ChildResult r = RunInChild([&] {
        TextLines lines(path, "Sleep times file");
        lines.NextLine();
    });
    ExpectError(r, "Sleep times file " + path + ", line 1: the line is longer than 67108864 bytes, longer than any "
                   "valid line!");
}

}  // namespace
