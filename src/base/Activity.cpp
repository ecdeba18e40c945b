#include "base/Activity.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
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
    analyzeLog.error("Out of memory while " + CurrentText() + "!");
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
