#pragma once
// What every fuzz target defines, and the checks the targets share.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Decodes one input; anything but a documented failure escaping it is a finding.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

namespace fuzz {

// A file name and its bytes.
using seed = std::pair<std::string, std::string>;

// Valid inputs made by our own writers, written beside the checked-in seeds at build time.
std::vector<seed> fuzz_seeds();

inline std::string bytes_of(std::uint8_t const* data, std::size_t size) {
    return {reinterpret_cast<char const*>(data), size};
}

// A broken round trip is a finding like a crash: report it and abort, so that the fuzzer saves the input.
inline void check(bool condition, char const* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
