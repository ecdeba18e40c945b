// What the run is busy with, so that running out of memory can end it with a
// message that says so. The exception that tells of it unwinds the stack before
// it is reported, at the start of the run: an activity that it passes through on
// its way stays the current one, so that the innermost one is named.
#pragma once

#include <string>

class Activity {
public:
    // what: the message's end, such as "reading the data of the data source \"EEG\"".
    explicit Activity(std::string what);
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    static const std::string& Current();

    // Ends the run with "Out of memory while " + the current activity + "!". The
    // memory kept back for it since the start is given back first, so that the
    // message finds room when nothing else could be allocated any more.
    [[noreturn]] static void OutOfMemory();

    // From now on, std::bad_alloc or std::length_error reaching std::terminate (thrown
    // in a destructor, a function that may not throw, or past the end of main) ends
    // the run as OutOfMemory does; any other exception still ends it as before.
    static void EndTerminationByOutOfMemory();

    // After an open or a write that failed with `error` (errno, cleared before it):
    // throws std::bad_alloc when the memory ran out, which is no fault of the file.
    static void PassOnFailedAllocation(int error);

    // Inside a handler that reports every other exception its own way: lets
    // std::bad_alloc and std::length_error go on to the one place that reports them.
    static void PassOnOutOfMemory();

private:
    std::string m_previous;
    int m_uncaught;
};
