// The least that reading a project's feature text can cost: every file below the
// given folders read in large chunks, and the time stamp and the value after it
// taken from each line with std::from_chars, nothing else (no checks, no blocks,
// no smoothing). Prints the wall time of the fastest of N passes in seconds, the
// files, lines and bytes, so that a whole run can be put in proportion to it.
//
//   bare_parse [--runs N] DIR [DIR ...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Totals {
    long long lines = 0;
    long long bytes = 0;
    long long timeSum = 0;
    double valueSum = 0;
};

// The numbers of one line: a whole number, white space, a decimal.
void ParseLine(const char* p, const char* end, Totals& totals) {
    long long t = 0;
    const auto r = std::from_chars(p, end, t);
    if (r.ec != std::errc()) return;
    p = r.ptr;
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    double v = 0;
    if (std::from_chars(p, end, v).ec != std::errc()) return;
    totals.timeSum += t;
    totals.valueSum += v;
    ++totals.lines;
}

void ParseFile(const std::string& path, std::vector<char>& buffer, Totals& totals) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    std::size_t kept = 0;  // the start of a line cut off by the last read
    for (;;) {
        const ssize_t n = read(fd, buffer.data() + kept, buffer.size() - kept);
        if (n <= 0) break;
        totals.bytes += n;
        const char* p = buffer.data();
        const char* end = buffer.data() + kept + n;
        for (;;) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (eol == nullptr) break;
            ParseLine(p, eol, totals);
            p = eol + 1;
        }
        kept = static_cast<std::size_t>(end - p);
        std::memmove(buffer.data(), p, kept);
        if (kept == buffer.size()) buffer.resize(2 * buffer.size());
    }
    if (kept > 0) ParseLine(buffer.data(), buffer.data() + kept, totals);
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            dirs.push_back(a);
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] DIR [DIR ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (const std::string& dir : dirs)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());

    std::vector<char> buffer(std::size_t{1} << 20);
    double best = 0;
    Totals totals;
    for (int r = 0; r < runs; ++r) {
        totals = Totals();
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : files) ParseFile(path, buffer, totals);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r == 0 || seconds < best) best = seconds;
    }
    // The sums keep the parse from being optimised away.
    std::printf("%.3f s, %zu files, %lld lines, %lld bytes (checksum %lld %.0f)\n", best, files.size(), totals.lines,
                totals.bytes, totals.timeSum % 1000, totals.valueSum);
    return 0;
}
