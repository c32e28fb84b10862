#include "game/campaign/saved_game.hpp"

#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <bitset>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

namespace tavrenk::korvanthine {

namespace {

// Ends the level blocks and each object list.
constexpr unsigned char end_of_levels = 255;

// One level's stored state, read but not yet in place.
struct StoredLevel {
    Level* level;
    // Where its tile states begin in the data.
    std::size_t tile_states;
    std::unique_ptr<ObjectList> objects = std::make_unique<ObjectList>();
};

// The number of state bytes the level's tiles store.
std::size_t tile_state_size(Level const& level) {
    std::size_t size = 0;
    for (int row = 0; row < level.height(); ++row)
        for (int column = 0; column < level.width(); ++column) {
            auto const* tile = level.tile(column, row);
            size += tile->has(Level::switchable) + tile->has(Level::door);
        }
    return size;
}

void restore_tile_states(Level& level, RecordReader&& in) {
    for (int row = 0; row < level.height(); ++row)
        for (int column = 0; column < level.width(); ++column)
            level.tile(column, row)->load_state(in);
}

// Moves every member to the target, which loses its own, keeping their order.
void replace_members(ObjectList& target, ObjectList& source) {
    target.clear();
    while (!source.prev->is_head())
        target.add(source.prev->get_object());
}

// A level file's list may end at any unknown byte; in a saved game only the end mark ends one.
void read_objects(RecordReader& in, std::string_view data, int version, ObjectList& objects) {
    while (!in.at_end()) {
        int const type = static_cast<unsigned char>(data[in.position()]);
        if (type == end_of_levels) {
            in.skip(1);
            return;
        }
        if (type >= num_object_types) in.refuse(format("unknown object type %d", type));
        objects.add(Object::load(in, version));
    }
    in.refuse("the saved game ends inside an object list");
}

} // namespace

bool save_game(std::ostream& out) {
    tavrenk::save(out, saved_game_version);
    if (!player) return false;
    // The player's type code written as a byte would read as the end of its list.
    ObjectList::remove(player);
    bool ok = player->save(out);
    for (int slot = 0; ok && slot < num_level_slots; ++slot) {
        if (!levels[slot]) continue;
        tavrenk::save(out, static_cast<unsigned char>(slot));
        ok = levels[slot]->save_state(out);
    }
    if (ok) tavrenk::save(out, end_of_levels);
    if (curr_objects) curr_objects->add(player);
    return ok && out.good();
}

void load_game(std::string_view data, std::string const& name) {
    RecordReader in(data, name);
    int const version = in.read_i32();
    auto loaded = std::make_unique<Player>(in, version, Player::deferred);
    std::vector<StoredLevel> stored;
    std::bitset<num_level_slots> read;
    for (;;) {
        int const slot = in.read_u8();
        if (in.truncated()) in.refuse("the saved game ends before its end mark");
        if (slot == end_of_levels) break;
        if (slot >= num_level_slots || !levels[slot]) in.refuse(format("level slot %d holds no level", slot));
        if (read[slot]) in.refuse(format("level slot %d is stored twice", slot));
        read[slot] = true;
        auto& level = stored.emplace_back(StoredLevel{levels[slot].get(), in.position()});
        in.skip(tile_state_size(*level.level));
        read_objects(in, data, version, *level.objects);
    }
    if (in.truncated()) in.refuse("the saved game is cut short");
    if (!in.at_end()) in.refuse("data follows the saved game's end mark");
    // The game stores every level; a level left out would keep the running game's objects.
    for (int slot = 0; slot < num_level_slots; ++slot)
        if (levels[slot] && !read[slot]) in.refuse(format("level slot %d is missing", slot));

    if (player) {
        ObjectList::remove(player);
        delete player;
    }
    loaded->take_over();
    for (auto& level : stored) {
        restore_tile_states(*level.level, RecordReader(data.substr(level.tile_states), name));
        replace_members(level.level->objects, *level.objects);
    }
    curr_objects->add(loaded.release());
}

bool load_game(std::istream& in) {
    std::string const data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        load_game(data, "saved game");
        return true;
    } catch (data_error const& e) {
        e.log(log_level::err);
        return false;
    }
}

} // namespace tavrenk::korvanthine
