#include "base/Activity.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace {

std::string& CurrentText() {
    static std::string current = "starting the run";
    return current;
}

// Never touched: only its address space is taken, and it goes back when needed.
constexpr std::size_t kReserve = 1 << 20;
void* g_reserve = std::malloc(kReserve);

}  // namespace

Activity::Activity(std::string what)
    : m_previous(std::exchange(CurrentText(), std::move(what))), m_uncaught(std::uncaught_exceptions()) {}

Activity::~Activity() {
    if (std::uncaught_exceptions() == m_uncaught) CurrentText() = std::move(m_previous);
}

const std::string& Activity::Current() { return CurrentText(); }

void Activity::OutOfMemory() {
    std::free(g_reserve);
    g_reserve = nullptr;
    // A message that cannot be made unwinds to here again, through the handler of an
    // exception that no one catches.
    static int attempts = 0;
    ++attempts;
    if (attempts == 1) analyzeLog.error("Out of memory while " + CurrentText() + "!");
    // An activity that names a long text (the name of a data source, say) may not
    // find room in what is left: it is cut.
    constexpr std::size_t kShown = 200;
    const std::string_view what = CurrentText();
    if (attempts == 2)
        analyzeLog.error("Out of memory while " + std::string(what.substr(0, kShown)) +
                         (what.size() > kShown ? "...!" : "!"));
    analyzeLog.error("Out of memory!");
}

namespace {

std::terminate_handler g_defaultTermination = nullptr;

[[noreturn]] void TerminateOnOutOfMemory() {
    try {
        if (std::current_exception()) throw;
    } catch (const std::bad_alloc&) {
        Activity::OutOfMemory();
    } catch (const std::length_error&) {
        Activity::OutOfMemory();
    } catch (...) {
    }
    g_defaultTermination();
    std::abort();
}

}  // namespace

void Activity::EndTerminationByOutOfMemory() { g_defaultTermination = std::set_terminate(TerminateOnOutOfMemory); }

void Activity::PassOnFailedAllocation(int error) {
    if (error == ENOMEM) throw std::bad_alloc();
}

void Activity::PassOnOutOfMemory() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::length_error&) {
        throw;
    } catch (...) {
    }
}
