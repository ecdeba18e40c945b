#include "base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

volatile std::sig_atomic_t g_termSignalsReceived = 0;

namespace {
// Only touched by the main flow, so that reporting never races with the handler.
std::sig_atomic_t g_termSignalsReported = 0;
}  // namespace

std::string TimeToString(time_t t) {
    struct tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d/%02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

Log::Log(std::string prefix) : m_sPrefix(std::move(prefix)) {}

void Log::SetPrefix(std::string prefix) { m_sPrefix = std::move(prefix); }

void Log::ReportCancellations() {
    while (g_termSignalsReported < g_termSignalsReceived) {
        ++g_termSignalsReported;
        WriteLine(std::cerr, " WARNING: ", "Analysis was cancelled!", true);
        WriteLine(std::cout, " WARNING: ", "Analysis was cancelled!", true);
    }
}

namespace {

// A message that carries the text of a library or a file may hold line breaks; each
// run of them becomes one blank, so that every message stays one line of the log and
// an error is the last line of its run.
std::string OneLine(const std::string& msg) {
    if (msg.find_first_of("\r\n") == std::string::npos) return msg;
    std::string line;
    line.reserve(msg.size());
    for (std::size_t i = 0; i < msg.size();) {
        if (msg[i] != '\r' && msg[i] != '\n') {
            line += msg[i++];
            continue;
        }
        while (i < msg.size() && (msg[i] == '\r' || msg[i] == '\n')) ++i;
        if (i < msg.size() && !line.empty() && line.back() != ' ') line += ' ';
    }
    return line;
}

}  // namespace

void Log::WriteLine(std::ostream& os, const char* kind, const std::string& msg, bool newLine) {
    os << TimeToString(std::time(nullptr)) << ' ' << m_sPrefix << kind << OneLine(msg);
    if (newLine)
        os << std::endl;
    else
        os.flush();
}

void Log::log(std::string logStr, bool newLine) {
    ReportCancellations();
    WriteLine(std::cout, " ", logStr, newLine);
}

void Log::warning(std::string warningStr, bool newLine) {
    ReportCancellations();
    WriteLine(std::cerr, " WARNING: ", warningStr, newLine);
    WriteLine(std::cout, " WARNING: ", warningStr, newLine);
}

void Log::error(std::string errorStr, bool newLine) {
    ReportCancellations();
    WriteLine(std::cerr, " ERROR: ", errorStr, newLine);
    WriteLine(std::cout, " ERROR: ", errorStr, newLine);
    std::exit(1);
}

void Log::directLog(std::string logStr) {
    std::cout << logStr;
    std::cout.flush();
}
