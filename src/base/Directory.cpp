#include <dirent.h>
#include <fnmatch.h>
#include <glob.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <system_error>

#include "base/Activity.h"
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

// The entries of one folder whose names match `pattern` (a glob pattern without '/'),
// each behind `prefix`. glob(3) of the C library frees a block twice when an
// allocation within it fails, so the folder is read here; as with glob, a leading
// '.' is matched only by a '.' of the pattern.
void AddMatches(const std::string& folder, const std::string& prefix, const std::string& pattern,
                vec<std::string>& entries) {
    errno = 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (dir == nullptr) {
        Activity::PassOnFailedAllocation(errno);
        return;
    }
    while (const dirent* entry = readdir(dir.get()))
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) == 0) entries.push_back(prefix + entry->d_name);
}

}  // namespace

vec<std::string> ListDirectory(std::string path, std::string wildcard, bool doSort) {
    vec<std::string> entries;
    // Unreadable folders are skipped and no match is no error: both give an
    // empty list, which the callers judge themselves.
    if (wildcard.find('/') == std::string::npos) {
        // The pattern reaches from behind the folder's last '/' to its end.
        const std::size_t slash = path.rfind('/');
        const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        AddMatches(prefix.empty() ? "." : prefix, prefix, LiteralPattern(path.substr(prefix.size())) + wildcard,
                   entries);
    } else {
        // A pattern over several folders; rare enough for glob.
        glob_t matches{};
        const int found = glob((LiteralPattern(path) + wildcard).c_str(), GLOB_NOSORT, nullptr, &matches);
        if (found == 0) {
            for (std::size_t i = 0; i < matches.gl_pathc; ++i) entries.push_back(matches.gl_pathv[i]);
        }
        globfree(&matches);
        // A list cut short by the memory would pass for a folder without those files.
        if (found == GLOB_NOSPACE) throw std::bad_alloc();
    }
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
