#pragma once

#include "support/tools.hpp"
#include "util/fs/data_path.hpp"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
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

// A user data folder of this test's own, so that parallel tests keep their "config" files apart.
// Must be made before anything asks for the user folder; it settles the folder at once, as the
// start-up does before anything else touches files.
struct own_user_dir : test_support::temp_dir {
    own_user_dir() {
        setenv("XDG_DATA_HOME", path.string().c_str(), 1);
        tavrenk::get_user_dir();
    }
    boost::filesystem::path folder() const { return path / "Tavrenk" / "Korvanthine"; }
};

using test_support::read_file;

} // namespace game_test
