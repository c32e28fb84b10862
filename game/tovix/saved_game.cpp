/*
 * Turns the campaign's running state into a byte stream and back: the hero's record, then one run
 * of objects per level, each object led by its type byte and each run closed by 255. Loading
 * builds a complete second set of objects beside the live ones and swaps it in only once all
 * reading has succeeded. The two stream-reading load_game overloads share that path and differ
 * just in how they report damage.
 */
#include "game/tovix/saved_game.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/common/events.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/world/levels.hpp"

#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

namespace tavrenk::korvanthine::tovix {
namespace {

constexpr int end_of_list = 255;

// A list's objects in the order they were read.
using ReadList = std::vector<std::unique_ptr<TovixObject>>;

// Reads up to and including the end byte; damage throws tavrenk::data_error.
ReadList read_list(std::istream& in) {
    ReadList list;
    for (;;) {
        // peek leaves the type byte in the stream for TovixObject::load. It returns an int, so a
        // byte 0xFF arrives as 255 and stays distinct from the negative eof().
        int const type = in.peek();
        if (type == std::istream::traits_type::eof()) refuse_record("an object list has no end byte");
        if (type == end_of_list) {
            in.get();
            return list;
        }
        if (type >= num_object_types)
            refuse_record(format("an object list holds the unknown type byte %d", type));
        list.push_back(TovixObject::load(in));
    }
}

// Replaces the list's objects, inserting each at the front.
void put_in_place(ObjectList& target, ReadList& read) {
    target.clear();
    for (auto& object : read)
        target.add(std::move(object));
}

} // namespace

bool ObjectList::save(std::ostream& out) const {
    // The list does not change; its walk is not const.
    for (TovixObject& object : const_cast<ObjectList&>(*this)) {
        out.put(static_cast<char>(object.get_type()));
        if (!object.save(out)) return false;
    }
    out.put(static_cast<char>(end_of_list));
    return out.good();
}

bool ObjectList::load(std::istream& in) {
    try {
        ReadList read = read_list(in);
        put_in_place(*this, read);
        return true;
    } catch (tavrenk::error const& e) {
        e.log(log_level::err);
        return false;
    }
}

bool save_game(std::ostream& out) {
    if (!player) {
        log_error("There is no game of the second campaign to save.");
        return false;
    }
    // The player's type -1 would be written as the byte 255, the end of a list, so it must not
    // stand in its level's list while that is saved.
    ObjectList::remove(player);
    bool written = player->save(out) && out.good();
    for (int level = 0; written && level < num_levels; ++level)
        written = objects[static_cast<std::size_t>(level)].save(out);
    curr_objects->add(player);
    if (!written) log_error("The saved game of the second campaign could not be written.");
    return written;
}

namespace {

// Reads the whole game, then replaces the running one; damage throws before anything changes.
void replace_game(std::istream& in) {
    auto hero = std::make_unique<Player>(in);
    std::array<ReadList, num_levels> lists;
    for (ReadList& list : lists)
        list = read_list(in);
    // All reading is done by now. The old player leaves its list before it is deleted, so clearing
    // that list below does not meet a dead pointer.
    if (player) {
        ObjectList::remove(player);
        delete player;
    }
    for (int level = 0; level < num_levels; ++level)
        put_in_place(objects[static_cast<std::size_t>(level)], lists[static_cast<std::size_t>(level)]);
    // The record's level decides which list is curr_objects, so this has to come before the player
    // is linked in.
    hero->restore_campaign();
    player = hero.release();
    curr_objects->add(player);
}

} // namespace

bool load_game(std::istream& in) {
    try {
        replace_game(in);
        return true;
    } catch (tavrenk::error const& e) {
        e.log(log_level::err);
        return false;
    }
}

void load_game(std::string_view data, std::string const& name) {
    std::istringstream in{std::string(data)};
    try {
        replace_game(in);
    } catch (tavrenk::error& e) {
        // The same exception travels on with the file name added, so the caller has to catch it.
        e << file_name_info(name);
        throw;
    }
}

bool save_game() {
    return choose_save_slot(true, true);
}

bool load_game() {
    return choose_save_slot(false, true);
}

} // namespace tavrenk::korvanthine::tovix
