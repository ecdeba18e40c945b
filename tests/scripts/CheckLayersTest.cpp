/*
 * Checks the layer script scripts/check-layers.sh by running it under bash on a source tree. The
 * first test builds a small tree in a scratch folder and expects, in one exact text, a file
 * outside every layer folder, each include of a later layer with its file and line, and an include
 * that names no layer. The second test expects the program's own sources to pass with no output at
 * all.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// The tree's root is the script's only argument.
ChildResult CheckLayers(const std::string& src) {
    return RunProgram({"/bin/bash", std::string(CALVORIN_SOURCE_DIR) + "/scripts/check-layers.sh", src});
}

TEST(CheckLayers, NamesEveryIncludeThatGoesToALaterLayerOrNamesNone) {
    ScratchDir scratch;
    const std::string src = scratch.File("src");
    ScratchDir::Write(src + "/base/Log.h", "#include <string>\n");
    ScratchDir::Write(src + "/input/Block.h", "#include \"base/Log.h\"\n#include \"input/Other.h\"\n");
    ScratchDir::Write(src + "/config/Project.cpp",
                      "// #include \"run/Main.h\" in a comment is no include\n"
                      "#include \"config/Project.h\"\n"
                      "  #  include \"input/Block.h\"\n"
                      "#include \"analyzers/A.h\"\n");
    // evaluation comes before run in the layer order, so only the bare "Main.h" is reported.
    ScratchDir::Write(src + "/run/Main.cpp", "#include \"Main.h\"\n#include \"evaluation/R.h\"\n");
    ScratchDir::Write(src + "/Stray.cpp", "#include \"base/Log.h\"\n");

    const ChildResult r = CheckLayers(src);
    EXPECT_EQ(r.status, 1);
    const std::string layers = " (base config input evaluation analyzers run)";
    // Exit status 1 comes with one line per finding on standard output, and nothing on standard
    // error.
    EXPECT_EQ(r.out, src + "/Stray.cpp: lies in no layer folder" + layers + "\n" +
                         src + "/config/Project.cpp:3: layer config includes \"input/Block.h\" of the later layer input\n" +
                         src + "/config/Project.cpp:4: layer config includes \"analyzers/A.h\" of the later layer analyzers\n" +
                         src + "/run/Main.cpp:1: \"Main.h\" names no layer" + layers + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CheckLayers, PassesTheProgramsSources) {
    const ChildResult r = CheckLayers(std::string(CALVORIN_SOURCE_DIR) + "/src");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
