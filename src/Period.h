// A closed interval of whole seconds; both ends belong to it.
#pragma once

#include <ctime>

struct TimePeriod {
    time_t startTime;
    time_t endTime;

    TimePeriod() : startTime(0), endTime(0) {}
    TimePeriod(time_t start, time_t end) : startTime(start), endTime(end) {}
};
