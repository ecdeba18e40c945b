#include "base/OutputFile.h"

#include <cstdlib>
#include <iostream>

#include "base/Log.h"

std::ofstream OpenOutputFile(const std::string& filename, IfNotOpened ifNotOpened, bool append) {
    std::ofstream file(filename, std::ios::out | (append ? std::ios::app : std::ios::trunc));
    if (file.is_open()) return file;
    const std::string line = "File " + filename + " could not be opened for write access!";
    switch (ifNotOpened) {
        case IfNotOpened::Exit:
            std::cout << line << std::endl;
            std::cerr << line << std::endl;
            std::exit(1);
        case IfNotOpened::Error:
            analyzeLog.error(line);
        case IfNotOpened::Warn:
            analyzeLog.warning(line);
            break;
        case IfNotOpened::Ignore:
            break;
    }
    return file;
}
