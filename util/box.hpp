#pragma once

#include "util/vector.hpp"

#include <algorithm>

namespace tavrenk {

// An axis-aligned box; the maximum corner is exclusive.
template <class T, int N> struct box {
    vector<T, N> min;
    vector<T, N> max;

    T width() const { return max[0] - min[0]; }
    T height() const { return max[1] - min[1]; }
    vector<T, N> size() const { return max - min; }
    bool empty() const {
        for (int i = 0; i < N; ++i)
            if (!(min[i] < max[i])) return true;
        return false;
    }

    friend bool operator==(box const&, box const&) = default;
    friend box operator+(box b, vector<T, N> const& shift) { return {b.min + shift, b.max + shift}; }
};

// The common part of two boxes; empty when they do not overlap.
template <class T, int N> box<T, N> intersect(box<T, N> const& a, box<T, N> const& b) {
    box<T, N> r;
    for (int i = 0; i < N; ++i) {
        r.min[i] = std::max(a.min[i], b.min[i]);
        r.max[i] = std::max(r.min[i], std::min(a.max[i], b.max[i]));
    }
    return r;
}

} // namespace tavrenk
