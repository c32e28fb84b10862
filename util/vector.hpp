/*
 * Provides elementwise arithmetic, comparison, printing and a dot product for vectors whose length
 * is fixed at compile time. The binary operators are built on the compound ones, so a change to +=
 * or -= also changes + and -. Indexes are not checked.
 */
#pragma once

#include <array>
#include <cstddef>
#include <ostream>

namespace tavrenk {

// A small fixed-size vector: sizes, positions and directions.
template <class T, int N> struct vector {
    // The braces zero the elements of a default-made vector of numbers.
    std::array<T, N> v{};

    T& operator[](std::size_t i) { return v[i]; }
    T const& operator[](std::size_t i) const { return v[i]; }
    T& x() { return v[0]; }
    T const& x() const { return v[0]; }
    // Needs N of at least 2.
    T& y() { return v[1]; }
    T const& y() const { return v[1]; }

    friend bool operator==(vector const&, vector const&) = default;

    vector& operator+=(vector const& o) {
        for (int i = 0; i < N; ++i)
            v[i] += o.v[i];
        return *this;
    }
    vector& operator-=(vector const& o) {
        for (int i = 0; i < N; ++i)
            v[i] -= o.v[i];
        return *this;
    }
    // The left operand is taken by value, so the caller's vector stays unchanged while the copy is
    // added to.
    friend vector operator+(vector a, vector const& b) { return a += b; }
    friend vector operator-(vector a, vector const& b) { return a -= b; }
    friend vector operator-(vector a) {
        for (int i = 0; i < N; ++i)
            a.v[i] = -a.v[i];
        return a;
    }

    friend std::ostream& operator<<(std::ostream& out, vector const& a) {
        out << "(";
        for (int i = 0; i < N; ++i)
            out << (i ? ", " : "") << a.v[i];
        return out << ")";
    }
};

template <class T, int N> T dot(vector<T, N> const& a, vector<T, N> const& b) {
    // The sum is kept in T, so integer products must fit it: (1, 2) and (3, 4) give 3 + 8 = 11.
    T sum{};
    for (int i = 0; i < N; ++i)
        sum += a[i] * b[i];
    return sum;
}

} // namespace tavrenk
