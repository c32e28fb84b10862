#pragma once

namespace tavrenk {

// A process-wide, default-constructed value of T, made on first use.
template <class T> T const& static_default_value() {
    static T const value{};
    return value;
}

} // namespace tavrenk
