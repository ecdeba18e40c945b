#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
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

// A folder that cannot be made is not reported by itself: the first file that
// cannot be opened in it names the folder and the system's reason.
TEST_F(DirectoryTest, AFolderThatCannotBeMadeIsExplainedForTheFilesInIt) {
    Touch("file");
    const std::string longName(300, 'n');
    struct Case {
        std::string folder;  // as given
        std::string shown;   // as the message names it
        int reason;
    };
    const Case cases[] = {
        {root + "/file/sub/", root + "/file/sub", ENOTDIR},
        {root + "\\file", root + "/file", ENOTDIR},  // a file, not a folder
        {root + "/" + longName + "/x", root + "/" + longName + "/x", ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        const std::string file = c.shown + "/periodsToUse.txt";
        auto r = RunInChild([&] {
            EnsureDirectory(c.folder);
            std::cout << FolderNotMade(file) << "|" << FolderNotMade(c.shown + "x/periodsToUse.txt") << "|"
                      << FolderNotMade(root + "/other.txt");
        });
        EXPECT_EQ(r.status, 0) << c.folder;
        EXPECT_EQ(r.out, " The folder " + c.shown + " could not be made: " + std::strerror(c.reason) + ".||")
            << c.folder;
        EXPECT_EQ(r.err, "") << c.folder;
    }
    EXPECT_TRUE(fs::is_regular_file(root + "/file"));

    // Once the folder is made after all, its files need no explanation.
    Touch("later");
    auto r = RunInChild([&] {
        EnsureDirectory(root + "/later/sub");
        fs::remove(root + "/later");
        EnsureDirectory(root + "/later/sub/");
        std::cout << FolderNotMade(root + "/later/sub/f.txt");
    });
    EXPECT_EQ(r.out, "");
}

}  // namespace
