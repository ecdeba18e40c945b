#include <glob.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>

#include "base/helpers.h"

namespace {

// Escapes every character that glob(3) would read as a pattern character, so
// that a folder name such as "data [old]" is matched literally.
std::string LiteralPattern(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '*' || c == '?' || c == '[' || c == ']') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The folders EnsureDirectory could not make, each with the system's reason, by
// their normal form; making one later takes it off.
std::map<std::string, std::string>& UnmadeFolders() {
    static std::map<std::string, std::string> folders;
    return folders;
}

std::string NormalFolder(const std::string& path) {
    std::string normal = std::filesystem::path(replace(path, "\\", "/")).lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace

vec<std::string> ListDirectory(std::string path, std::string wildcard, bool doSort) {
    const std::string pattern = LiteralPattern(path) + wildcard;
    vec<std::string> entries;
    glob_t matches{};
    // Unreadable folders are skipped and no match is no error: both give an
    // empty list, which the callers judge themselves.
    const int found = glob(pattern.c_str(), GLOB_NOSORT, nullptr, &matches);
    if (found == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i) entries.push_back(matches.gl_pathv[i]);
    }
    globfree(&matches);
    // A list cut short by the memory would pass for a folder without those files.
    if (found == GLOB_NOSPACE) throw std::bad_alloc();
    // glob's own order follows the locale's collation; the callers want bytes.
    if (doSort) std::sort(entries.begin(), entries.end());
    return entries;
}

bool EnsureDirectory(std::string pathin) {
    std::string path = replace(pathin, "\\", "/");
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) return true;

    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The first file written into the folder tells why it cannot be opened; a bare
    // line here would come without the file it concerns.
    if (ec)
        UnmadeFolders()[NormalFolder(path)] = path + " could not be made: " + ec.message();
    else if (!UnmadeFolders().empty())
        UnmadeFolders().erase(NormalFolder(path));
    return true;
}

std::string FolderNotMade(const std::string& filename) {
    if (UnmadeFolders().empty()) return "";
    const std::string::size_type slash = replace(filename, "\\", "/").rfind('/');
    if (slash == std::string::npos) return "";
    const auto folder = UnmadeFolders().find(NormalFolder(filename.substr(0, slash)));
    if (folder == UnmadeFolders().end()) return "";
    return " The folder " + folder->second + ".";
}

std::string LookedUpFrom(const std::string& path) {
    std::error_code ec;
    if (path.empty() || path.front() == '/' || std::filesystem::exists(path, ec)) return "";
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) return "";
    return " Relative paths are looked up from the working folder " + folder.string() + ".";
}
