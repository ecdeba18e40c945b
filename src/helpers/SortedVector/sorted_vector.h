// A vector kept in ascending order, with room for equal values: the window of
// a running median. One contiguous block, so that a window of a few hundred
// values is searched by bisection and shifted by a single memmove per change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class sorted_vector {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    // Behind the values equal to it, so that equal values keep their order of arrival.
    void insert(const T& value) { m_values.insert(std::upper_bound(m_values.begin(), m_values.end(), value), value); }

    // The first element equal to value, or end() when there is none.
    const_iterator find(const T& value) const {
        const_iterator it = std::lower_bound(m_values.begin(), m_values.end(), value);
        return (it != m_values.end() && !(value < *it)) ? it : m_values.end();
    }

    // Removes the one element at it; equal values elsewhere stay.
    void erase(const_iterator it) { m_values.erase(it); }

    const T& operator[](std::size_t i) const { return m_values[i]; }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    // Keeps the capacity, so that the next window needs no allocation.
    void clear() { m_values.clear(); }

    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }

private:
    std::vector<T> m_values;
};
