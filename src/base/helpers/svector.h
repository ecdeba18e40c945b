// The program's list type: a standard vector whose index operator checks the
// index, so that a wrong index ends the run with one line instead of touching
// memory outside the list.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace svector_detail {
[[noreturn, gnu::cold, gnu::noinline]] inline void ForbiddenAccess(std::uint32_t i, std::size_t size) {
    std::cout << "Forbidden access on svector element " << i << ", for vector size " << size
              << " in file " << "helpers/svector" << std::endl;
    std::exit(1);
}
}  // namespace svector_detail

template <class T, class A = std::allocator<T> >
class vec : public std::vector<T, A> {
public:
    using std::vector<T, A>::vector;
    vec() = default;
    vec(const vec&) = default;
    vec(vec&&) = default;
    vec& operator=(const vec&) = default;
    vec& operator=(vec&&) = default;

    typename std::vector<T, A>::reference operator[](std::uint32_t i) {
        if (i >= this->size()) [[unlikely]]
            svector_detail::ForbiddenAccess(i, this->size());
        return std::vector<T, A>::operator[](i);
    }
    typename std::vector<T, A>::const_reference operator[](std::uint32_t i) const {
        if (i >= this->size()) [[unlikely]]
            svector_detail::ForbiddenAccess(i, this->size());
        return std::vector<T, A>::operator[](i);
    }
};
