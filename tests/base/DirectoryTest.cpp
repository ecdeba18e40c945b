#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class DirectoryTest : public ::testing::Test {
protected:
    void Touch(const std::string& relative) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        ScratchDir::Write(root + "/" + relative, "x");
    }

    static std::vector<std::string> Plain(const vec<std::string>& v) { return {v.begin(), v.end()}; }

    ScratchDir scratch;
    const std::string root = scratch.Path();
};

TEST_F(DirectoryTest, ListsMatchingPathsInByteOrder) {
    for (const char* f : {"p/file10", "p/file2", "p/file1", "p/File3", "p/other.txt", "p/.hidden", "p/sub/file4"})
        Touch(f);
    const std::string p = root + "/p/";
    struct Case {
        std::string wildcard;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"file*", {"file1", "file10", "file2"}},  // byte order, not numeric
        {"*", {"File3", "file1", "file10", "file2", "other.txt", "sub"}},  // a leading '.' needs an explicit '.'
        {".h*", {".hidden"}},
        {"file?", {"file1", "file2"}},
        {"[Ff]ile[13]*", {"File3", "file1", "file10"}},
        {"*/file*", {"sub/file4"}},
        {"nothing*", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const auto& n : c.names) expected.push_back(p + n);
        EXPECT_EQ(Plain(ListDirectory(p, c.wildcard, true)), expected) << c.wildcard;
    }
    // Unsorted, the same entries come back in some order.
    std::vector<std::string> unsorted = Plain(ListDirectory(p, "file*", false));
    std::sort(unsorted.begin(), unsorted.end());
    EXPECT_EQ(unsorted, (std::vector<std::string>{p + "file1", p + "file10", p + "file2"}));
}

TEST_F(DirectoryTest, TheFolderPartIsTakenLiterally) {
    // Read as a pattern, the first folder name would also match the second.
    Touch("we[ir]d* name?/f1");
    Touch("weidZ name!/f2");
    Touch("back\\slash/f3");
    EXPECT_EQ(Plain(ListDirectory(root + "/we[ir]d* name?/", "f*", true)),
              (std::vector<std::string>{root + "/we[ir]d* name?/f1"}));
    EXPECT_EQ(Plain(ListDirectory(root + "/back\\slash/", "f*", true)),
              (std::vector<std::string>{root + "/back\\slash/f3"}));
    // Nothing is inserted between folder and pattern.
    EXPECT_EQ(Plain(ListDirectory(root + "/weidZ name!/f", "*", true)),
              (std::vector<std::string>{root + "/weidZ name!/f2"}));
}

TEST_F(DirectoryTest, NoMatchOrNoFolderGivesAnEmptyListSilently) {
    Touch("p/a");
    fs::create_directories(root + "/locked");
    Touch("locked/f1");
    fs::permissions(root + "/locked", fs::perms::none);
    auto r = RunInChild([&] {
        const bool allEmpty = ListDirectory(root + "/p/", "b*", true).empty() &&
                              ListDirectory(root + "/absent/", "*", true).empty() &&
                              (geteuid() == 0 || ListDirectory(root + "/locked/", "*", true).empty());
        std::exit(allEmpty ? 0 : 2);
    });
    fs::permissions(root + "/locked", fs::perms::owner_all);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(DirectoryTest, EnsureCreatesFoldersWithTheirParents) {
    const std::string cases[] = {
        "/a/b/c/",      // trailing '/' dropped
        "/with blank",  // one folder, not split at the blank
        "/x\\y\\",      // backslashes become '/'
        "/d/e//",       // only one trailing '/' is dropped
    };
    const std::string created[] = {"/a/b/c", "/with blank", "/x/y", "/d/e"};
    auto r = RunInChild([&] {
        for (const auto& c : cases) {
            if (!EnsureDirectory(root + c)) std::exit(2);
        }
        for (const auto& c : cases) EnsureDirectory(root + c);  // existing folders: nothing happens
        EnsureDirectory("");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    for (const auto& c : created) EXPECT_TRUE(fs::is_directory(root + c)) << c;
    EXPECT_FALSE(fs::exists(root + "/with"));
}

TEST_F(DirectoryTest, EnsureLogsANumberWhenTheFolderCannotBeMade) {
    Touch("file");
    for (const std::string target : {"/file/sub", "/file"}) {
        auto r = RunInChild([&] { std::exit(EnsureDirectory(root + target) ? 0 : 2); });
        EXPECT_EQ(r.status, 0) << target;
        EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(\d\d/\d\d/\d{4}/\d\d:\d\d:\d\d \S+ -?[1-9]\d*\n)")))
            << target << ": " << r.out;
        EXPECT_EQ(r.err, "") << target;
    }
    EXPECT_TRUE(fs::is_regular_file(root + "/file"));
}

}  // namespace
