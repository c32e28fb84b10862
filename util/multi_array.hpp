#pragma once

#include "util/box.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavrenk {

// A two-dimensional array over a box of coordinates. Arrays made here store rows one after
// another, x fastest; element (x, y) is number offset + x * x_stride + y * y_stride.
template <class T, int N> class multi_array {
    static_assert(N == 2, "only two-dimensional arrays are used");

public:
    // Upper bound (exclusive) on the element count of one array.
    static constexpr std::int64_t max_elements = std::int64_t(1) << 29;

    multi_array() = default;
    explicit multi_array(box<int, 2> const& bounds, T fill = T()) : bounds_(bounds) {
        std::int64_t const count = std::int64_t(bounds.width()) * bounds.height();
        if (bounds.width() < 0 || bounds.height() < 0 || count >= max_elements)
            throw std::length_error("multi_array: too many elements");
        elements_.assign(std::size_t(count), fill);
        y_stride_ = bounds.width();
        offset_ = -(bounds.min.x() + bounds.width() * bounds.min.y());
    }

    box<int, 2> const& bounds() const { return bounds_; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    int x_stride() const { return x_stride_; }
    int y_stride() const { return y_stride_; }
    int offset() const { return offset_; }

    T& operator()(int x, int y) { return elements_[std::size_t(offset_ + x * x_stride_ + y * y_stride_)]; }
    T const& operator()(int x, int y) const {
        return elements_[std::size_t(offset_ + x * x_stride_ + y * y_stride_)];
    }
    T& operator[](vector<int, 2> const& p) { return (*this)(p.x(), p.y()); }
    T const& operator[](vector<int, 2> const& p) const { return (*this)(p.x(), p.y()); }

    // The storage, in storage order.
    T* data() { return elements_.data(); }
    T const* data() const { return elements_.data(); }
    std::size_t size() const { return elements_.size(); }
    auto begin() { return elements_.begin(); }
    auto end() { return elements_.end(); }
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

    friend bool operator==(multi_array const&, multi_array const&) = default;

private:
    box<int, 2> bounds_{};
    std::vector<T> elements_;
    int x_stride_ = 1;
    int y_stride_ = 0;
    int offset_ = 0;
};

} // namespace tavrenk
