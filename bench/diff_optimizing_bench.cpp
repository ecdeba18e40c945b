// Wall time of a whole "DiffOptimizing" run on the large synthetic project of
// online_optimizing_bench (run that once first: its data are reused, not written
// here), against the same project as "OnlineOptimizing", and the share of the
// difference optimizer's own 1200 s median and of its ".thr" files. The project's
// thresholds are levels of the values, far above any rise over the median; a second
// run takes offsets around the median instead, so that its replay has crossings to
// work on as well.
//
//   diff_optimizing_bench [--data-dir DIR] [--runs N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChildTiming.h"
#include "SyntheticProject.h"
#include "config/AnalysisProject.h"
#include "run/AnalysisFramework.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The large project's feature files under names that end in ".txt": the ".thr" file
// of a feature is named after its extension up to the last ".", so the extensions
// ".f1", ".f2", ... would all give "rec0001.thr" and end the run. The files stay
// where they are; links carry the new names.
SyntheticProject LinkFeatureFiles(const std::string& large, const std::string& work) {
    SyntheticProject p;
    p.featureFolder = work + "/features/sim/pat1/";
    fs::create_directories(p.featureFolder);
    std::string features = ReadText(large + "/features.xml");
    const std::regex extension("<FileExtension>([^<]*)</FileExtension>");
    for (std::sregex_iterator it(features.begin(), features.end(), extension), end; it != end; ++it)
        p.extensions.push_back((*it)[1].str() + ".txt");
    synthetic::WriteText(work + "/features.xml", std::regex_replace(features, extension, "<FileExtension>$1.txt</FileExtension>"));

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(large + "/features/sim/pat1"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path link = p.featureFolder + name + ".txt";
        if (!fs::is_symlink(link)) fs::create_symlink(fs::absolute(large + "/features/sim/pat1/" + name), link);
    }
    const std::string& first = p.extensions[0];
    for (const std::string& name : names) {
        const std::string linked = name + ".txt";
        if (linked.size() <= first.size() || linked.compare(linked.size() - first.size(), first.size(), first) != 0)
            continue;
        const std::string recording = linked.substr(0, linked.size() - first.size());
        p.recordings.emplace_back();
        for (const std::string& ext : p.extensions) p.recordings.back().push_back(p.featureFolder + recording + ext);
    }

    const std::string patients = ReadText(large + "/patients.xml");
    synthetic::WriteText(work + "/patients.xml", patients);
    std::smatch include;
    std::regex_search(patients, include,
                      std::regex(R"(<IncludePeriods>[\s\S]*?<Start>(\d+)</Start>\s*<End>(\d+)</End>)"));
    p.firstTime = std::stol(include[1].str());
    p.lastTime = std::stol(include[2].str());
    return p;
}

// A copy of the large project's settings as the given type, over the linked files,
// with its own results; thresholds replace the project's when given.
std::string ProjectAs(const std::string& large, const std::string& work, const std::string& type,
                      const std::string& thresholds = "") {
    const std::string dir = work + "/" + type + (thresholds.empty() ? "" : "-offsets");
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(work + "/features.xml", dir + "/features.xml");
    fs::copy_file(work + "/patients.xml", dir + "/patients.xml");
    std::string xml = ReadText(large + "/project.xml");
    xml = std::regex_replace(xml, std::regex("<Project type=\"[A-Za-z]*\""), "<Project type=\"" + type + "\"");
    xml = std::regex_replace(xml, std::regex("<ResultsPath>[^<]*</ResultsPath>"),
                             "<ResultsPath>" + dir + "/results</ResultsPath>");
    xml = std::regex_replace(xml, std::regex("<FilesPath>[^<]*</FilesPath>"),
                             "<FilesPath>" + work + "/features/sim</FilesPath>");
    if (!thresholds.empty())
        xml = std::regex_replace(xml, std::regex("(<Thresholds[^>]*>)[^<]*</Thresholds>"), "$1" + thresholds + "</Thresholds>");
    synthetic::WriteText(dir + "/project.xml", xml);
    return dir;
}

// The data loop's reading and 60 s median, and optionally the difference optimizer's
// 1200 s median of each smoothed block after it, carried on as the optimizer does,
// with or without its files.
void ReadAndSmoothTwice(const SyntheticProject& p, bool differenceMedian, bool files, const std::string& dir) {
    UseSyntheticDataSource(p, 0);
    vec<vec<std::string> > recordings;
    for (const auto& rec : p.recordings) recordings.push_back(vec<std::string>(rec.begin(), rec.end()));
    vec<TimePeriod> periods{TimePeriod(p.firstTime, p.lastTime)};
    DataReader reader(recordings, periods, 0);
    MedianSmoother smoother(60, false, ".med", "median");
    MedianSmoother difference(1200, files, ".thr", "threshold");
    fs::create_directories(dir + "threshold");
    DataBlock output, previous, median;
    while (reader.ReadNextBlock()) {
        output.CopyInformationFrom(reader.m_currentDataBlock);
        smoother.ProcessDataBlock(Patient(), reader.m_currentDataBlock, reader.m_lastDataBlock, output, "");
        if (differenceMedian && output.endTime > output.startTime) {
            DataBlock fresh;
            const bool continues = previous.startTime < previous.endTime;
            if (!continues) fresh.CopyInformationFrom(output);
            median.CopyInformationFrom(output);
            for (vec<double>& column : median.data) column.clear();
            difference.ProcessDataBlock(Patient(), output, continues ? previous : fresh, median, dir);
        }
        previous.TakeOver(output);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = "/tmp/calvorin-online-bench";
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--data-dir") dataDir = argv[++i];
        else if (i + 1 < argc && a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--data-dir DIR] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    const std::string large = dataDir + "/large";
    if (!fs::exists(large + "/project.xml")) {
        std::fprintf(stderr, "%s holds no project: run online_optimizing_bench first\n", large.c_str());
        return 1;
    }
    const std::string work = dataDir + "/large-diff";
    const SyntheticProject p = LinkFeatureFiles(large, work);
    WarmCache(p);
    const std::string online = ProjectAs(large, work, "OnlineOptimizing");
    const std::string diff = ProjectAs(large, work, "DiffOptimizing");
    // 50 offsets from -4 to 20.5 around the 1200 s median of the feature.
    std::string offsets;
    for (int k = 0; k < 50; ++k) offsets += (k ? " " : "") + std::to_string(-4.0 + 0.5 * k).substr(0, 5);
    const std::string diffOffsets = ProjectAs(large, work, "DiffOptimizing", offsets);
    const std::string scratch = work + "/smoothing/";

    std::printf("%ld cores; best of %d runs each; %zu recordings of %zu features\n", sysconf(_SC_NPROCESSORS_ONLN),
                runs, p.recordings.size(), p.extensions.size());
    const std::vector<Measure> m = BestOfEach(
        runs, {[&] { af.Start(online); }, [&] { af.Start(diff); }, [&] { af.Start(diffOffsets); },
               [&] { ReadAndSmoothTwice(p, false, false, scratch); },
               [&] { ReadAndSmoothTwice(p, true, false, scratch); },
               [&] { ReadAndSmoothTwice(p, true, true, scratch); }});
    if (!m[0].ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double whole = m[1].seconds;
    const double median = m[4].seconds - m[3].seconds;
    const double files = m[5].seconds - m[4].seconds;
    std::printf("  OnlineOptimizing:                      %6.2f s, peak %.0f MB\n", m[0].seconds,
                m[0].peakKilobytes / 1024.0);
    std::printf("  DiffOptimizing:                        %6.2f s, peak %.0f MB, %.2f times OnlineOptimizing (target <= 3)\n",
                whole, m[1].peakKilobytes / 1024.0, whole / m[0].seconds);
    std::printf("    of it the 1200 s median:             %6.2f s (%.0f%%)\n", median, 100.0 * median / whole);
    std::printf("    of it the .thr files:                %6.2f s (%.0f%%)\n", files, 100.0 * files / whole);
    std::printf("  DiffOptimizing, offsets -4 to 20.5:    %6.2f s, peak %.0f MB, %.2f times OnlineOptimizing\n",
                m[2].seconds, m[2].peakKilobytes / 1024.0, m[2].seconds / m[0].seconds);
    std::printf("  reading and the 60 s median alone:     %6.2f s\n", m[3].seconds);
    // The medians of every run fill gigabytes; the linked project stays for the next time.
    for (const std::string& dir : {online, diff, diffOffsets}) fs::remove_all(dir + "/results");
    fs::remove_all(scratch);
    return 0;
}
