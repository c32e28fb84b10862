#pragma once

#include "util/fs/data_path.hpp"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <string>

namespace game_test {

// The data set the build generated.
inline boost::filesystem::path generated_data() {
    char const* binary_dir = std::getenv("TAVRENK_BINARY_DIR");
    return boost::filesystem::path(binary_dir ? binary_dir : ".") / "intermediate" / "data" / "korvanthine";
}

// Reads data files from the given folder only (the start-up then leaves the data path alone).
inline void use_data(boost::filesystem::path const& folder) {
    tavrenk::fs::init("test");
    tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(folder);
}

} // namespace game_test
