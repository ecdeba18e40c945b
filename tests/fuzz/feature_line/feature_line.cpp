// The feature-line parser against the stream extraction it stands in for: the first
// byte of an input gives the number of columns before the value (0 to 3), the rest is
// the line. Any disagreement on what the line holds is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/helpers/FeatureLine.h"
#include "support/StreamFeatureLine.h"

namespace {

using featureline::LineStatus;

const char* Name(LineStatus s) {
    switch (s) {
        case LineStatus::Ok: return "read";
        case LineStatus::NoTime: return "no time";
        case LineStatus::BadColumns: return "bad columns";
        case LineStatus::Glued: return "a number runs on into text";
    }
    return "?";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int before = data[0] % 4;
    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);

    time_t fastTime = 0, streamTime = 0;
    double fastValue = 0.0, streamValue = 0.0;
    const LineStatus fast = featureline::ReadFeatureLine(line, before, fastTime, fastValue);
    const LineStatus slow = StreamReading(line, before, streamTime, streamValue);
    bool same = fast == slow;
    if (same && fast != LineStatus::NoTime) same = fastTime == streamTime;
    // The text that runs on is what the refusal shows, so it is never empty.
    if (same && fast == LineStatus::Glued) same = !featureline::GluedNumber(line, before).empty();
    if (same && fast == LineStatus::Ok)
        same = std::memcmp(&fastValue, &streamValue, sizeof fastValue) == 0 ||
               (std::isnan(fastValue) && std::isnan(streamValue));
    if (!same) {
        std::fprintf(stderr, "feature line \"%s\" with %d columns before the value:\n", line.c_str(), before);
        std::fprintf(stderr, "  parser: %s, time %lld, value %.17g\n", Name(fast), static_cast<long long>(fastTime), fastValue);
        std::fprintf(stderr, "  stream: %s, time %lld, value %.17g\n", Name(slow), static_cast<long long>(streamTime),
                     streamValue);
        std::abort();
    }

    // The one-pass reading of the common line, where it takes the text up to a line
    // feed, must read what the general reading reads from that line.
    const std::string text = line + "\n";
    time_t plainTime = 0;
    double plainValue = 0.0;
    if (const char* lineFeed = featureline::ReadPlainLine(text.data(), text.data() + text.size(), plainTime, plainValue)) {
        const std::string_view taken(text.data(), static_cast<std::size_t>(lineFeed - text.data()));
        time_t generalTime = 0;
        double generalValue = 0.0;
        if (featureline::ReadFeatureLine(taken, 0, generalTime, generalValue) != LineStatus::Ok || *lineFeed != '\n' ||
            plainTime != generalTime || std::memcmp(&plainValue, &generalValue, sizeof plainValue) != 0) {
            std::fprintf(stderr, "plain line \"%s\": time %lld, value %.17g; general reading: time %lld, value %.17g\n",
                         std::string(taken).c_str(), static_cast<long long>(plainTime), plainValue,
                         static_cast<long long>(generalTime), generalValue);
            std::abort();
        }
    }
    return 0;
}
