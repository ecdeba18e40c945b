// Local times in tests are read and written in a zone the test names, not in the
// zone of the machine that runs it.
#pragma once

#include <cstdlib>
#include <ctime>

inline void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}
