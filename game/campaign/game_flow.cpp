/*
 * Carries the first campaign from the start of a game through changes of level, script events and
 * quests. A change of level goes through move_player_to_level, which closes the old level with
 * leave_level, switches the current pointers and opens the new one with enter_level. These
 * functions share player, player_level, curr_level, curr_objects and quest_stages, so they work
 * only on the level that is current when they are called. Creatures and leftovers are taken away
 * by marking them removed, not by unlinking them here.
 */
#include "game/campaign/game_flow.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/campaign/level.hpp"
#include "game/common/placement.hpp"
#include "game/creatures/monster.hpp"
#include "game/persons/person.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/menu.hpp"
#include "game/shell/message.hpp"
#include "game/shell/talk_box.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace tavrenk::korvanthine {

namespace {

// Type codes.
enum : int {
    // These must agree with what get_type returns and Object::create accepts; changing a number
    // here alone would spawn or count other objects.
    dwarf = 0,
    black_wraith = 1,
    missile = 2,
    monk = 3,
    corpse = 5,
    gnome = 6,
    beetle = 10,
    black_slime = 14,
    explosion = 15,
    air_elemental = 17,
    grid_bug = 18,
    slime = 19,
    wraith = 20,
    swamp_thing = 24,
    high_monk = 25,
    frost_man = 27,
    fire_beetle = 28,
    white_wraith = 31,
    olive_slime = 32,
    wood_sprite = 34,
    ice_sprite = 35,
    blast_spore = 36,
    stinking_cloud = 39,
    fire_elemental = 41,
    drow_monk = 42,
    red_monk = 44,
    white_knight = 45,
};

// Quests whose values this file reads or sets.
enum : int { main_quest = 0, lena_quest = 4, celestia_quest = 5, palace_quest = 8, ghost_quest = 11 };

// Indexes into levels, compared with player_level.
constexpr int mannheim_level = 8;
constexpr int monastery_level = 35;
constexpr int mine_level = 50;
constexpr int pit_level = 43;

// count is the total to reach, not the number to add.
struct Spawn {
    int count;
    int type;
};
// The creatures a level is topped up with on every arrival, in order. Levels 8, 35 and 50 have
// rules of their own on top (enter_level).
struct Repopulation {
    // Spawns left out of a row have count 0, and enter_level skips them by that count. The type
    // cannot serve as the test, because 0 is dwarf.
    std::array<int, 2> levels;
    std::array<Spawn, 4> spawns;
};
// Fills the unused second place of a row. Left out, that place would be 0 and the row would also
// apply to level 0.
constexpr int no_level = -1;
// Each level stands in one row at present. enter_level does not stop at the first match, so a
// level listed twice would get both rows.
constexpr std::array<Repopulation, 23> repopulation{{
    {{1, no_level}, {{{10, beetle}, {1, slime}}}},
    {{3, no_level}, {{{10, beetle}, {10, drow_monk}}}},
    {{4, 7}, {{{20, beetle}, {10, grid_bug}, {5, fire_beetle}}}},
    {{10, no_level}, {{{10, wraith}}}},
    {{15, no_level}, {{{10, white_wraith}, {20, wraith}}}},
    {{16, no_level}, {{{30, wood_sprite}}}},
    {{18, 49}, {{{20, frost_man}}}},
    {{19, no_level}, {{{5, air_elemental}}}},
    {{21, no_level}, {{{20, red_monk}}}},
    {{22, no_level}, {{{20, ice_sprite}}}},
    {{24, no_level}, {{{20, swamp_thing}, {10, olive_slime}}}},
    {{26, no_level}, {{{15, fire_elemental}}}},
    {{27, no_level}, {{{10, dwarf}}}},
    {{28, no_level}, {{{30, dwarf}}}},
    {{29, 30}, {{{20, dwarf}}}},
    {{31, no_level}, {{{15, dwarf}, {10, black_slime}}}},
    {{32, 33}, {{{30, black_slime}}}},
    {{monastery_level, no_level}, {{{30, monk}, {15, high_monk}, {20, white_knight}}}},
    {{36, no_level}, {{{8, slime}}}},
    {{45, no_level}, {{{20, blast_spore}, {10, grid_bug}}}},
    {{46, no_level}, {{{20, blast_spore}, {10, grid_bug}, {10, gnome}, {10, fire_beetle}}}},
    {{47, no_level}, {{{20, gnome}}}},
    {{mine_level, no_level}, {{{10, slime}}}},
}};

// Levels whose creatures are all gone when the player comes back.
constexpr std::array<int, 17> swept_levels{1, 3, 16, 18, 19, 24, 26, 27, 29, 30, 31, 32, 33, 45, 46, 47, 49};
// Objects that never outlast the player's visit.
constexpr std::array<int, 4> transient_types{corpse, stinking_cloud, explosion, missile};

// The position is the value of difficulty, and also the menu index that select_difficulty stores.
constexpr std::array<char const*, num_difficulties> difficulty_names{"very easy", "easy", "normal", "hard",
                                                                     "very hard"};

char const introduction[] =
    "     For seven years you have lived in the house of the sorceress Calesstra, sweeping her floors, "
    "grinding her powders and learning, one spark at a time, the first of the magic arts.\n\n"
    "     Three nights ago a flash of white light filled her study. When you ran in, the room was empty: "
    "her books lay open, her candle still burned, and of your mentor there was no trace.\n\n"
    "     Last night she came to you in a dream. Her face was pale and far away, and she called your "
    "name and begged for help before the light took her again.\n\n"
    "     You cannot read her books alone, and the house is no place to wait. The city of Inorilyrr lies "
    "north of here, and if anyone there has heard of her, you will find them.\n\n"
    "You pack what little you own, lock the door behind you and take the north road.\n\n"
    "So starts your journey...";

char const banishment[] =
    "As the Seraph falls, the air turns hot and a voice louder than thunder fills the sky: \"You have "
    "slain my lieutenant, little mage. For that you shall burn.\"\n\n"
    "The ground opens under your feet and you drop into a flaming pit. Heat roars past you as you fall "
    "and fall.\n\n"
    "At last you land hard on scorched stone, in a place of fire and red smoke.";

bool is_swept(int level) {
    return std::find(swept_levels.begin(), swept_levels.end(), level) != swept_levels.end();
}

// The switchable floor tiles the palace quest dirties and the brush cleans.
bool is_palace_floor(Level::Tile const& tile) {
    return (tile.flags[0] & Level::switchable) && tile.tag == 0;
}
bool is_dirty(Level::Tile const& tile) {
    // The lowest bit of own_frame is the dirt; the other bits are left alone when it is flipped.
    return is_palace_floor(tile) && (tile.own_frame & 1);
}
template <class Visit> void for_each_tile(Level& level, Visit visit) {
    for (int row = 0; row < level.height(); ++row)
        for (int column = 0; column < level.width(); ++column)
            visit(*level.tile(column, row));
}

// Links the object and puts it out of the player's sight; false, removing it, when the level has no
// room for it.
bool place_new(std::unique_ptr<Object> object) {
    // The reference is taken first because the move empties the pointer.
    Object& placed = *object;
    curr_objects->add(std::move(object));
    placed.place_random();
    if (!placed.check_collisions()) return true;
    placed.removed = true;
    return false;
}

void clean_floor_tile() {
    // A position off the map has no tile, and then nothing happens.
    Level::Tile* const here = curr_level->tile(cell_of(player->x), cell_of(player->y));
    if (!here) return;
    if (!is_dirty(*here)) {
        say(820, "This floor tile is already clean.", false);
        return;
    }
    here->own_frame ^= 1;
    bool any_dirty = false;
    // The whole level is searched again after each cleaning, so no count of dirty tiles has to be
    // kept in step or saved.
    for_each_tile(*curr_level, [&](Level::Tile const& tile) { any_dirty = any_dirty || is_dirty(tile); });
    if (any_dirty) {
        say(820, "You clean the floor tile.", false);
        return;
    }
    say(820, "That was the last dirty floor tile.", false);
    quest_stages[palace_quest] = 2;
}

void banish() {
    // Stage 7 is set below, so the banishment happens once; a repeated event stops here. Any stage
    // up to 6 lets it through.
    if (quest_stages[main_quest] > 6) return;
    quest_stages[main_quest] = 7;
    say(-1, banishment, false);
    move_player_to_level(pit_level, 12.5, 2.5);
}

// A quest's line, shown while its stage is one of the bits of `stages`.
struct QuestText {
    // quest indexes quest_stages, and bit s of stages stands for stage s: 0b1010 shows the text at
    // stages 1 and 3.
    int quest;
    unsigned stages;
    char const* text;
};
// Lines appear in this order. The masks of one quest do not overlap, so each quest shows at most
// one line at a time; a stage without a bit, such as 7 for quest 0, shows none.
constexpr std::array<QuestText, 29> quest_texts{{
    {0, 0b1, "Seek word of your mentor Calesstra in Inorilyrr."},
    {0, 0b110, "Rescue Calesstra from the temple of the Cult of Light."},
    {0, 0b11000, "Rescue Calesstra from the Grand Inquisitor in Mannheim."},
    {0, 0b100000, "Rescue Calesstra from Celestia."},
    {0, 0b1000000, "Slay the Celestial."},
    {1, 0b10, "Find ten magic mushrooms and bring them to Mounar in Inorilyrr magic guild."},
    {2, 0b10, "Ask Ilrae about travel beyond this world."},
    {2, 0b100, "Seek knowledge of magic portals and keys in the runied city of Nunraema."},
    {2, 0b1000, "Bring book to Tamrae of the Inorilyrr magic guild."},
    {2, 0b10000, "Bring topaz to Tamrae of the Inorilyrr magic guild."},
    {2, 0b100000, "Bring mithril chain to Tamrae of the Inorilyrr magic guild."},
    {2, 0b1000000, "Ask Nulavdra of the Inorilyrr magic guild to cast spell of activation."},
    {2, 0b10000000, "Bring Nulavdra of the Inorilyrr magic guild a sack of fertilizer."},
    {3, 0b1010, "Get magic mirror from Silaz in beastman village."},
    {3, 0b100, "Bring high quality ice crystal to Silaz in beastman village."},
    {4, 0b10, "Rescue Lena's mother from the priests in Mannheim."},
    {5, 0b10, "Visit outlaw camp south of Mannheim.  The password is 'Pinecone'."},
    {5, 0b1000, "Visit the old hag in the swamp."},
    {5, 0b100000, "Find book on Celestia in monastery south of swamp."},
    {5, 0b11000000,
     "Bring sword, shield, helmet and armor of Saint Alarich the Darkslayer to the summit of High Mountain."},
    {6, 0b10, "Find SunSpark and tell him to return to village."},
    {7, 0b10, "Tell Breeze in north-east corner of Starsand that the red lady sent you."},
    {7, 0b1000, "Rescue Blaze from Starsand dungeon."},
    {8, 0b10, "Bring plate of fruit to king."},
    {8, 0b100000, "Bring the letter to the king."},
    {8, 0b1000, "Clean the palace."},
    {9, 0b10, "Find ceremonial dagger and bring to Uglur in orc village."},
    {11, 0b10, "Eliminate ghost from orcish mine."},
    {13, 0b10, "Find drum south of Inorilyrr and return to musician in beastman village."},
}};

void draw_quest_list() {
    graphics::start_drawing();
    draw_talk_box(false);
    int line = 0;
    // speak is given the line to start on, and its result plus one is where the next quest starts.
    for (char const* text : active_quests())
        line = speak(-1, text, line, 0x7F00, 0x8000) + 1;
    graphics::finish_drawing();
}

} // namespace

// A negative choice means the menu was left without choosing; difficulty then keeps its old value
// and the caller gets false.
bool select_difficulty(void (*background)()) {
    Menu menu("Select difficulty");
    for (char const* name : difficulty_names)
        menu.add_item(name);
    menu.set_selection(difficulty);
    int const choice = menu.go(background);
    if (choice < 0) return false;
    difficulty = choice;
    return true;
}

bool start_new_game(void (*background)()) {
    // Asked before anything is torn down, so backing out leaves the running game as it was.
    if (!select_difficulty(background)) return false;
    if (player) {
        ObjectList::remove_and_delete(player);
        // Cleared at once, so that nothing follows the pointer to the deleted player.
        player = nullptr;
    }
    load_levels();
    // The old player is gone by now, so this cannot be reported as false, which means that the
    // choice was cancelled.
    if (!levels[0]) throw error("No first level to start a game on.");
    auto* const hero = new Player;
    curr_objects->add(hero);
    enter_level();
    say(-1, introduction, false);
    return true;
}

// n must be a valid slot, as it is not checked here. The slot may be empty, and then both pointers
// become null. curr_objects points into the level itself, so this has to run again whenever the
// level in the slot is replaced.
void set_player_level(int n) {
    player_level = n;
    curr_level = levels[n].get();
    curr_objects = curr_level ? &curr_level->objects : nullptr;
}

void move_player_to_level(int level, double x, double y) {
    // All refusals come before the first change, so a bad target leaves both the player and the
    // level untouched.
    if (!player || level < 0 || level >= num_level_slots || !levels[level]) {
        log_error("No player or no level in slot %d to move to; the player stays.", level);
        return;
    }
    // The order matters. The player leaves the old list first, so the clearing in leave_level
    // cannot mark them, and leave_level must run while the old level is still current.
    ObjectList::remove(player);
    leave_level();
    set_player_level(level);
    curr_objects->add(player);
    player->x = x;
    player->y = y;
    if (!player->check_collisions()) player->relocate();
    // Comes last because it moves other objects away from where the player now stands.
    enter_level();
}

// Needs the player linked into the current level and already in position.
void enter_level() {
    for (auto& object : *curr_objects) {
        if (&object == player || !object.is_solid()) continue;
        // The test is a square, not a circle: with radii 0.3 and 0.4 the reach is 0.8, so an
        // object 0.7 off on both axes is moved, and one 0.9 off on either axis stays.
        double const reach = object.get_radius() + player->get_radius() + 0.1;
        if (std::abs(object.x - player->x) < reach && std::abs(object.y - player->y) < reach)
            object.place_random();
    }
    // Runs before the spawning below, so creatures added on this arrival do not get the call.
    for (auto& object : *curr_objects)
        object.on_enter_level();

    if (player_level == mannheim_level && quest_stages[lena_quest] == 2) {
        // Moving the stage on first makes sure the person is added once, not on each visit.
        quest_stages[lena_quest] = 3;
        auto* const mother = new Person(30);
        mother->x = 37.5;
        mother->y = 2.5;
        curr_objects->add(mother);
        if (!mother->check_collisions()) mother->relocate();
    }
    if (player_level == monastery_level)
        quest_stages[celestia_quest] = std::max(quest_stages[celestia_quest], 8);
    // Once the ghost quest is past stage 1 the mine gets no new creatures at all. leave_level sets
    // that stage.
    if (player_level == mine_level && quest_stages[ghost_quest] > 1) return;
    for (auto const& row : repopulation) {
        if (std::find(row.levels.begin(), row.levels.end(), player_level) == row.levels.end()) continue;
        for (Spawn const spawn : row.spawns)
            if (spawn.count > 0) repopulate(spawn.type, spawn.count);
    }
}

void leave_level() {
    // Only monsters are marked; other objects on a swept level stay. Levels that are not swept
    // keep their survivors, and enter_level merely tops them up.
    if (is_swept(player_level))
        for (auto& object : *curr_objects)
            if (dynamic_cast<Monster*>(&object)) object.removed = true;
    // Leaving the mine without a black wraith in it settles the ghost quest, even from stage 0,
    // before the quest's line has ever been shown.
    if (player_level == mine_level && count_objects(black_wraith) == 0 && quest_stages[ghost_quest] <= 1)
        quest_stages[ghost_quest] = 2;
    for (int const type : transient_types)
        remove_objects(type);
}

// Adds only the shortfall: for a count of 20 with 13 present it makes 7, and with 25 present none,
// since surplus creatures are not taken away.
void repopulate(int type, int count) {
    for (int c = count_objects(type); c < count; ++c) {
        auto object = Object::create(type);
        if (!object) {
            log_warning("No creature of type %d to repopulate level %d with.", type, player_level);
            return;
        }
        if (!place_new(std::move(object))) {
            log_warning("Level %d has no room for more objects of type %d.", player_level, type);
            // One failed placement ends the whole top-up, so a crowded level costs one attempt and
            // one warning for each type.
            return;
        }
    }
}

int count_objects(int type) {
    int count = 0;
    for (auto const& object : *curr_objects)
        count += object.get_type() == type;
    return count;
}

void remove_objects(int type) {
    // Marking leaves the list unchanged while it is being walked.
    for (auto& object : *curr_objects)
        if (object.get_type() == type) object.removed = true;
}

// Numbers without a case, 3 among them, do nothing.
void trigger_script_event(int n) {
    switch (n) {
    case 0:
        banish();
        break;
    case 1:
        move_player_to_level(44, 1.5, 1.5);
        break;
    case 2:
        // This flips the dirt bit instead of setting it: clean palace tiles become dirty, dirty
        // ones clean, and a second run undoes the first.
        for_each_tile(*curr_level, [](Level::Tile& tile) {
            if (is_palace_floor(tile)) tile.own_frame ^= 1;
        });
        break;
    case 4:
        clean_floor_tile();
        break;
    }
}

// The stage must be 0 to 31 before it is used as a shift count on a 32-bit mask. With quest 3 at
// stage 2, 0b1010 >> 2 is 0b10, whose lowest bit is 0, while 0b100 >> 2 is 1, so only the ice
// crystal line is shown. The pointers are to string literals and stay valid.
std::vector<char const*> active_quests() {
    std::vector<char const*> shown;
    for (QuestText const& q : quest_texts)
        if (int const stage = quest_stages[q.quest]; stage >= 0 && stage < 32 && (q.stages >> stage & 1))
            shown.push_back(q.text);
    return shown;
}

// Blocks until a key, a button or a quit message arrives. The list is drawn once before the first
// message, then again on every tick.
void list_quests() {
    draw_quest_list();
    for (;;) {
        auto const m = get_message();
        if (m->type == Message::key_down || m->type == Message::quit || m->type == Message::button_down)
            return;
        if (m->type == Message::tick) draw_quest_list();
    }
}

} // namespace tavrenk::korvanthine
