#pragma once
// The game's own targets read the compiled levels and maps through the data path, as the game does.

#include "util/fs/data_path.hpp"

namespace fuzz {

inline void use_game_data() {
    [[maybe_unused]] static bool const ready = [] {
        tavrenk::fs::init("fuzz");
        tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(FUZZ_GAME_DATA);
        return true;
    }();
}

} // namespace fuzz
