// Writes a synthetic project (project.xml, features.xml, patients.xml and the
// feature files) into a folder, deterministically, for running and timing the
// whole program on data of a chosen size.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "SyntheticProject.h"

int main(int argc, char** argv) {
    SyntheticProjectOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Checking that a value follows before calling value() keeps ++i within argv; an option
        // given last without its value falls through to the usage branch.
        const bool hasValue = i + 1 < argc;
        // Each call moves i past the option's value, so the loop's own ++i goes on to the next
        // option.
        auto value = [&] { return std::strtoll(argv[++i], nullptr, 10); };
        if (a == "--features" && hasValue) o.features = static_cast<int>(value());
        else if (a == "--days" && hasValue) o.days = static_cast<int>(value());
        else if (a == "--sample-distance" && hasValue) o.sampleDistance = value();
        else if (a == "--seizures" && hasValue) o.seizures = static_cast<int>(value());
        else if (a == "--hours-per-recording" && hasValue) o.hoursPerRecording = static_cast<int>(value());
        else if (a == "--seed" && hasValue) o.seed = static_cast<std::uint64_t>(value());
        else if (a == "--window" && hasValue) o.smootherWindow = value();
        else if (a.rfind("--", 0) != 0 && o.dir.empty()) o.dir = a;
        else {
            // Clearing the folder here makes the usage check below fire on any unknown option, a
            // second folder or a missing value, even when a folder came earlier.
            o.dir.clear();
            break;
        }
    }
    if (o.dir.empty()) {
        std::fprintf(stderr,
                     "usage: %s FOLDER [--features N] [--days N] [--sample-distance SECONDS] [--seizures N]\n"
                     "          [--hours-per-recording N] [--seed N] [--window SECONDS]\n",
                     argv[0]);
        // Code 2 marks wrong arguments; code 1 below marks an exception thrown while writing the
        // project.
        return 2;
    }
    try {
        const SyntheticProject p = WriteSyntheticProject(o);
        // The byte count over 1e6 gives decimal megabytes: 2500000 bytes prints 2.5 MB.
        std::printf("%zu recordings of %d features, %.1f MB of feature text in %s\n", p.recordings.size(), o.features,
                    static_cast<double>(p.bytes) / 1e6, p.featureFolder.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
