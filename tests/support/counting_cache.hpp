#pragma once

#include "core/serialization/cached.hpp"

#include <stdexcept>

namespace test_support {

// A cached object that counts the requests to release and answers as told.
struct counting_cache final : tavrenk::cached_base {
    int calls = 0;
    bool answer = false;
    bool fails = false;
    bool try_release() override {
        ++calls;
        if (fails) throw std::runtime_error("cache broke");
        return answer;
    }
};

} // namespace test_support
