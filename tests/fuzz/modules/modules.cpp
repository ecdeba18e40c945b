// The argument checks of every extension module, called through our own host as a real
// host would call them. An input picks a module, the number of outputs and inputs, and
// each input's class, size and values; the shapes in the table steer sizes toward calls
// that pass the first checks. A fault of the host's kind (an escaped C++ exception, an
// output that is not the call's own, an input written to) or a sanitizer report is a
// finding; a returned call and an error with the module's message are correct ends.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "mexhost.h"
#include "support/ScratchDir.h"

namespace {

enum class Shape {
    Scalar,  // a number such as a count or a lag: mostly 1 x 1
    Vector,  // 1 x n or n x 1
    Matrix,  // m x n
    Text,    // a character array
    File     // a character array naming a file whose text comes from the input
};

struct ModuleCall {
    const char* name;
    std::vector<Shape> arguments;  // in call order
};

// One line per module: its name and the shapes of its arguments.
const ModuleCall kModules[] = {
    {"salvek", {Shape::Matrix, Shape::Vector}},
    {"zaviro", {Shape::Vector, Shape::Scalar, Shape::Vector}},
    {"fennick", {Shape::Matrix, Shape::Vector, Shape::Vector, Shape::Vector}},
    {"lumbrit", {Shape::File}},
    {"hestrin", {Shape::File}},
    {"pelquin", {Shape::Matrix, Shape::Vector}},
    {"corvath", {Shape::Matrix, Shape::Vector, Shape::Scalar, Shape::Scalar}},
    {"bexolt", {Shape::Scalar}},
    {"tirvel", {Shape::Scalar, Shape::Scalar, Shape::Scalar}},
    {"quorbin", {Shape::Matrix, Shape::Vector, Shape::Scalar, Shape::Scalar, Shape::Scalar}},
    {"mondrel", {Shape::Vector, Shape::Vector, Shape::Vector}},
    {"drovask", {Shape::Vector, Shape::Vector, Shape::Vector}},
    {"kintral", {Shape::Scalar, Shape::Vector}},
    {"wopsel", {Shape::Scalar, Shape::Vector}},
    {"baker", {Shape::Scalar, Shape::Vector}},
    {"yarnik", {Shape::Scalar, Shape::Scalar}},
    {"stressgrad", {Shape::Matrix, Shape::Vector, Shape::Vector, Shape::Vector}},
};

// Reads the input from the front; an exhausted input reads as zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    double NextDouble() {
        double d = 0.0;
        for (std::size_t k = 0; k < sizeof d; ++k) reinterpret_cast<std::uint8_t*>(&d)[k] = Next();
        return d;
    }
    std::string NextText(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(Next() % (most + 1), m_size - std::min(m_at, m_size));
        std::string s(reinterpret_cast<const char*>(m_data) + std::min(m_at, m_size), n);
        m_at += n;
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Values at the edges of the checks: limits of int, the bounds of ranges, non-numbers.
const double kEdgeValues[] = {0.0,
                              1.0,
                              -1.0,
                              2.0,
                              0.5,
                              -0.0,
                              0.9999999999999999,
                              1.0000000000000002,
                              1e-300,
                              -1e-300,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              16384.0,
                              16385.0,
                              2147483647.0,
                              2147483648.0,
                              -2147483648.0,
                              -2147483649.0,
                              4294967296.0,
                              1e9,
                              3.5};

double NextValue(Bytes& in) {
    const std::uint8_t tag = in.Next();
    if (tag < 64) return kEdgeValues[tag % (sizeof kEdgeValues / sizeof kEdgeValues[0])];
    if (tag < 128) return static_cast<double>(tag) - 96.0;  // small whole numbers, -32 to 31
    if (tag < 255) return (tag - 128) / 127.0;               // fractions in [0, 1]
    return in.NextDouble();
}

std::vector<double> NextValues(Bytes& in, std::size_t n) {
    std::vector<double> v(n);
    for (double& x : v) x = NextValue(in);
    return v;
}

mexhost::Array NextArgument(Bytes& in, Shape shape, ScratchDir& scratch, int index) {
    std::size_t m = 1, n = 1;
    const std::uint8_t size = in.Next();
    switch (shape) {
        case Shape::Scalar:
            if (size >= 224) m = size % 3, n = size / 3 % 3;  // now and then empty or not a scalar
            break;
        case Shape::Vector:
            n = size % 33;
            if (size & 0x80) std::swap(m, n);
            break;
        case Shape::Matrix:
            m = size % 17;
            n = size / 17 % 9;
            break;
        case Shape::Text:
        case Shape::File:
            break;
    }
    switch (in.Next() % 12) {
        case 8:
            return mexhost::complex_matrix(m, n, NextValues(in, m * n), NextValues(in, m * n));
        case 9: {
            std::vector<std::int32_t> v(m * n);
            for (std::int32_t& x : v) x = static_cast<std::int32_t>(in.Next()) - 128;
            return mexhost::int32_matrix(m, n, v);
        }
        case 10: {
            std::vector<std::tuple<std::size_t, std::size_t, double> > entries;
            for (std::size_t c = 0; c < n; ++c)
                for (std::size_t r = 0; r < m; ++r)
                    if (in.Next() & 1) entries.emplace_back(r, c, NextValue(in));
            return mexhost::sparse(m, n, entries);
        }
        case 11:
            return mexhost::char_array(in.NextText(64));
        default:
            break;
    }
    if (shape == Shape::Text) return mexhost::char_array(in.NextText(64));
    if (shape == Shape::File) {
        const std::string path = scratch.File("argument" + std::to_string(index));
        ScratchDir::Write(path, in.NextText(255));
        return mexhost::char_array(path);
    }
    return mexhost::matrix(m, n, NextValues(in, m * n));
}

}  // namespace

// Our host's memory is finite like any host's: an array beyond 256 MB is refused with its
// "Out of memory" error, and a module's own allocation beyond it throws std::bad_alloc,
// which is how a call asking for 16 GB ends in MATLAB too. The limit is low enough that
// filling the largest array allowed stays far within a run's time limit under the sanitizers
// (a gigabyte-sized yarnik list took over 30 s on a loaded machine). AddressSanitizer
// would end the fuzzer instead (its operator new never throws), so new is this program's
// own, on malloc.
constexpr std::size_t kMostBytes = std::size_t(1) << 28;
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256:alloc_dealloc_mismatch=0";
}

namespace {

mexhost::Module& Load(const std::string& name) {
    static std::map<std::string, std::unique_ptr<mexhost::Module> > loaded;
    std::unique_ptr<mexhost::Module>& module = loaded[name];
    if (!module) module = std::make_unique<mexhost::Module>(std::string(MEX_MODULE_DIR) + "/" + name + ".so");
    return *module;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchDir scratch;
    Bytes in(data, size);
    const ModuleCall& call = kModules[in.Next() % (sizeof kModules / sizeof kModules[0])];
    const int nlhs = in.Next() % 4;
    const std::uint8_t count = in.Next();
    // Mostly as many inputs as the module takes; now and then fewer or more.
    const std::size_t nrhs = count < 192 ? call.arguments.size() : count % (call.arguments.size() + 2);

    std::vector<mexhost::Array> arguments;
    std::vector<const mxArray*> inputs;
    for (std::size_t i = 0; i < nrhs; ++i) {
        const Shape shape = i < call.arguments.size() ? call.arguments[i] : Shape::Matrix;
        arguments.push_back(NextArgument(in, shape, scratch, static_cast<int>(i)));
        inputs.push_back(arguments.back().get());
    }
    const mexhost::CallResult r = Load(call.name).call(nlhs, inputs);
    const char* fault = r.outcome == mexhost::Outcome::fault ? r.message.c_str()
                        : r.inputs_changed                    ? "the call wrote into its inputs"
                                                              : nullptr;
    if (fault != nullptr) {
        std::fprintf(stderr, "%s with %d outputs and %zu inputs: %s\n", call.name, nlhs, nrhs, fault);
        std::abort();
    }
    return 0;
}

void* operator new(std::size_t size) {
    void* p = size <= kMostBytes ? std::malloc(size == 0 ? 1 : size) : nullptr;
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
