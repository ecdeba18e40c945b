#include <glob.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Log.h"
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

}  // namespace

vec<std::string> ListDirectory(std::string path, std::string wildcard, bool doSort) {
    const std::string pattern = LiteralPattern(path) + wildcard;
    vec<std::string> entries;
    glob_t matches{};
    // Unreadable folders are skipped and no match is no error: both give an
    // empty list, which the callers judge themselves.
    if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i) entries.push_back(matches.gl_pathv[i]);
    }
    globfree(&matches);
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
    if (ec) analyzeLog.log(std::to_string(ec.value()));  // an error_code is set only when non-zero
    return true;
}
