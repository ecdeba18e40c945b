// A copy of the example project in a scratch folder, for whole runs of the program
// on a project as a user writes one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

// A copy of examples/demo inside a scratch folder, run from that folder as the demo's
// relative paths expect.
class DemoCopy {
public:
    DemoCopy() {
        std::filesystem::create_directories(Folder());
        for (const char* part : {"project.xml", "features.xml", "patients.xml", "info", "features"})
            std::filesystem::copy(std::filesystem::path(CALVORIN_SOURCE_DIR) / "examples/demo" / part,
                                  Folder() / part, std::filesystem::copy_options::recursive);
    }

    std::filesystem::path Folder() const { return std::filesystem::path(m_dir.Path()) / "examples/demo"; }
    std::string File(const std::string& name) const { return (Folder() / name).string(); }
    // The file's name as calvorin prints it: the project folder as given, then the name.
    static std::string Shown(const std::string& name) { return "examples/demo/" + name; }

    // Rewrites the whole file.
    void Rewrite(const std::string& name, std::string (*rewrite)(const std::string&)) const {
        ScratchDir::Write(File(name), rewrite(ScratchDir::Read(File(name))));
    }

    // Replaces the one occurrence of `from` in the file.
    void Edit(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = ScratchDir::Read(File(name));
        const std::string::size_type at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << name;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " twice in " << name;
        ScratchDir::Write(File(name), text.replace(at, from.size(), to));
    }

    // fileSizeLimit: see RunProgram.
    ChildResult Run(long fileSizeLimit = -1) const {
        return RunProgram({CALVORIN_EXE, "examples/demo"}, m_dir.Path(), 120, fileSizeLimit);
    }

private:
    ScratchDir m_dir;
};

// Each line of messages stands in text in this order (each after the log's time and
// prefix, where messages start with the blank that follows them).
inline void ExpectLinesInOrder(const std::string& text, const std::string& messages) {
    std::string::size_type at = 0;
    for (std::string::size_type from = 0; from < messages.size();) {
        const std::string::size_type end = messages.find('\n', from) + 1;
        const std::string line = messages.substr(from, end - from);
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "expected:\n" << line << "in this order in:\n" << text;
        at += line.size();
        from = end;
    }
}

// Lines of the messages ExpectLinesInOrder looks for.
inline std::string Warning(const std::string& text) { return " WARNING: " + text + "\n"; }
inline std::string Error(const std::string& text) { return " ERROR: " + text + "\n"; }
