#include "game/campaign/level.hpp"

#include "core/log.hpp"
#include "game/world/level.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"
#include "util/fs/data_path.hpp"

#include <string>

namespace tavrenk::korvanthine {

namespace {
// Keeps the current level pointers off a level that is going away.
void replace_level(int slot, std::unique_ptr<Level> level) {
    if (curr_level && curr_level == levels[slot].get()) {
        curr_level = level.get();
        curr_objects = level ? &level->objects : nullptr;
    }
    levels[slot] = std::move(level);
}
} // namespace

void delete_levels() {
    for (int slot = 0; slot < num_level_slots; ++slot)
        replace_level(slot, nullptr);
}

void load_levels() {
    int read = 0;
    for (int n = 0; n < num_level_files; ++n) {
        std::string const name = "level" + std::to_string(n);
        // A world still being written lacks some levels; their slots stay empty and nothing leads
        // into them.
        if (!fs::exists(name)) {
            log_error("Level file %s is missing; its slot stays empty.", name);
            replace_level(n, nullptr);
            continue;
        }
        std::string const data = fs::read(name);
        RecordReader in(data, name);
        replace_level(n, std::make_unique<Level>(in));
        ++read;
    }
    log_info("Read %d of %d levels.", read, num_level_files);
}

} // namespace tavrenk::korvanthine
