// The program's one channel for progress, warnings and fatal errors.
#pragma once

#include <csignal>
#include <ctime>
#include <string>

class Log {
public:
    explicit Log(std::string prefix);

    void SetPrefix(std::string prefix);
    void log(std::string logStr, bool newLine = true);
    void warning(std::string warningStr, bool newLine = true);
    [[noreturn]] void error(std::string errorStr, bool newLine = true);
    // Continues a line begun with log(..., false): no time, no prefix, no line end.
    void directLog(std::string logStr);

    // Writes one "Analysis was cancelled!" warning for every SIGTERM noted since
    // the last call. The handler only counts; the lines are written from here,
    // where writing is safe.
    void ReportCancellations();

private:
    void WriteLine(std::ostream& os, const char* kind, const std::string& msg, bool newLine);

    std::string m_sPrefix;
};

std::string TimeToString(time_t t);

// Incremented by the SIGTERM handler only.
extern volatile std::sig_atomic_t g_termSignalsReceived;

extern Log analyzeLog;
