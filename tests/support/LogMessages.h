// The messages of the log lines a run wrote, without the time and the prefix
// that start every line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> LogMessages(const std::string& out) {
    std::vector<std::string> messages;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t afterTime = line.find(' ');
        messages.push_back(line.substr(line.find(' ', afterTime + 1) + 1));
    }
    return messages;
}
