// A vector kept in ascending order, with room for equal values: the window of
// a running median. One contiguous block: a value's place is found by
// bisection, the elements behind it are shifted, the median is read by index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

template <class T>
class sorted_vector {
    static_assert(std::is_trivially_copyable_v<T>, "the window moves its elements as bytes");

public:
    using const_iterator = typename std::vector<T>::const_iterator;

    // Behind the values equal to it, so that equal values keep their order of arrival.
    void insert(const T& value) { m_values.insert(m_values.begin() + upper_index(value), value); }

    // The first element equal to value, or end() when there is none.
    const_iterator find(const T& value) const {
        const std::size_t i = lower_index(value);
        return (i < m_values.size() && !(value < m_values[i])) ? m_values.begin() + i : m_values.end();
    }

    // Removes the one element at it; equal values elsewhere stay.
    void erase(const_iterator it) { m_values.erase(it); }

    // insert(value), then the element at index i, then erase(find(old)): one step of a
    // sliding window, with a single shift of the elements between the two places.
    // CountShortWindows: find the places of a window of up to kCountedWindow elements by
    // counting through it, which wide vector instructions do faster than a bisection
    // walks it; the places are the same.
    template <bool CountShortWindows = false>
    [[gnu::always_inline]] T slide(const T value, const T old, std::size_t i) {
        std::size_t p, q;
        places<CountShortWindows>(value, old, p, q);
        const std::size_t n = m_values.size();
        T* const data = m_values.data();
        // Selections rather than branches: which way the two values lie is a coin toss.
        const std::size_t from = i - (i > p);
        const T atIndex = (i == p || from >= n) ? value : data[from];
        if (q == n || old < data[q]) {
            // Not in the window before the insertion: old is the value just inserted (a
            // window of one), which goes again, or it is nowhere (a NaN) and nothing goes.
            if (old < value || value < old || old != old) insert(value);
            return atIndex;
        }
        // After the insertion old is found at q when q < p, else one place further on;
        // the elements between the two places move by one towards old's place.
        const std::size_t oldFirst = q < p;
        const std::size_t lo = oldFirst ? q : p;
        const std::size_t hi = oldFirst ? p : q;
        std::memmove(data + lo + 1 - oldFirst, data + lo + oldFirst, (hi - lo - oldFirst) * sizeof(T));
        data[oldFirst ? hi - 1 : lo] = value;
        return atIndex;
    }

    const T& operator[](std::size_t i) const { return m_values[i]; }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    // Keeps the capacity, so that the next window needs no allocation.
    void clear() { m_values.clear(); }

    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }

    static constexpr std::size_t kCountedWindow = 64;

private:
    std::size_t lower_index(const T& value) const {
        std::size_t upper, lower;
        places<false>(value, value, upper, lower);
        return lower;
    }
    std::size_t upper_index(const T& value) const {
        std::size_t upper, lower;
        places<false>(value, value, upper, lower);
        return upper;
    }

    // upper: index of the first element greater than upperOf; lower: index of the first
    // element not less than lowerOf. The two bisections share one loop, so that their
    // chains of loads run side by side, and choose without branching on the data: the
    // window's values come in random order, a branch would mispredict at every level.
    template <bool CountShortWindows>
    [[gnu::always_inline]] void places(const T& upperOf, const T& lowerOf, std::size_t& upper, std::size_t& lower) const {
        std::size_t n = m_values.size();
        const T* const data = m_values.data();
        if (CountShortWindows && n <= kCountedWindow) {
            std::size_t up = 0, low = 0;
            for (std::size_t k = 0; k < n; ++k) {
                up += !(upperOf < data[k]);
                low += data[k] < lowerOf;
            }
            upper = up;
            lower = low;
            return;
        }
        if (n == 0) {
            upper = lower = 0;
            return;
        }
        const T* u = data;
        const T* l = data;
        while (n > 1) {
            const std::size_t half = n / 2;
            u = (upperOf < u[half]) ? u : u + half;
            l = (l[half] < lowerOf) ? l + half : l;
            n -= half;
        }
        upper = static_cast<std::size_t>(u - data) + !(upperOf < *u);
        lower = static_cast<std::size_t>(l - data) + (*l < lowerOf);
    }

    std::vector<T> m_values;
};
