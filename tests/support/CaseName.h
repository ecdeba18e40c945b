// Names of parameterised test cases, made from their descriptions.
#pragma once

#include <cctype>
#include <string>

// The name of a test case from its description: "a value missing" becomes AValueMissing.
inline std::string CaseName(const std::string& description) {
    std::string name;
    bool wordStart = true;
    for (char c : description) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = !std::isalnum(u);
    }
    return name;
}
