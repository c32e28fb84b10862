/*
 * Describes each of the two campaigns as a constant table of names, numbers and functions.
 * campaign_row picks the table, and callers then go through its entries without asking which
 * campaign is running. The small functions above the tables adapt spells and pictures to the shape
 * the entries need.
 */
#include "game/campaign/game_flow.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/campaign/help.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/saved_game.hpp"
#include "game/tovix/tovix.hpp"
#include "game/tovix/update.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "game/view/viewer.hpp"
#include "game/world/auto_map.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "game/world/update.hpp"

#include <array>
#include <cstddef>

namespace tavrenk::korvanthine {

namespace {

int own_picture(int n) {
    return n;
}

void select_korvanthine_spell(int n) {
    // Bit n of known_spells tells whether spell n is known: 0b110 allows spells 1 and 2 only. As a
    // shift count, n must not be negative.
    if (player && n <= Player::num_spells && player->known_spells >> n & 1) player->selected_spell = n;
}

void select_tovix_spell(int n) {
    // The cast gives null for no player or for an object of another class, and the choice is then
    // ignored.
    auto* const p = dynamic_cast<tovix::Player*>(tovix::player);
    if (p && n <= tovix::Player::num_spells && p->known_spells >> n & 1) p->spell = n;
}

int korvanthine_spell_picture(int slot) {
    constexpr int first = 365;
    // Slots are consecutive pictures, so slot 7 gives 372.
    return first + slot;
}

int tovix_spell_picture(int slot) {
    // These pictures are not consecutive, hence the list. It is indexed unchecked, so slot must be
    // 0 to 3, in line with spell_slots below.
    constexpr std::array<int, 4> pictures{367, 370, 369, 372};
    return pictures[static_cast<std::size_t>(slot)];
}

constexpr Campaign korvanthine{
    .second = false,
    .name = "Korvanthine",
    .frame_picture = own_picture,
    .update = update_world,
    .draw = draw_korvanthine_frame,
    .list_quests = list_quests,
    .help = help,
    .select_spell = select_korvanthine_spell,
    .viewer = korvanthine_viewer,
    .shows_mana = true,
    .spell_slots = 8,
    .spell_picture = korvanthine_spell_picture,
    .draw_auto_map = AutoMap::draw,
    .save_file_format = "saved%d",
    .save = save_game,
    .load = load_game,
};

constexpr Campaign tovix_campaign{
    .second = true,
    .name = "Tovix",
    .frame_picture = graphics::tovix_bitmap_id,
    .update = tovix::update_world,
    .draw = draw_tovix_frame,
    .list_quests = tovix::list_quests,
    .help = tovix::help,
    .select_spell = select_tovix_spell,
    .viewer = tovix_viewer,
    .shows_mana = false,
    .spell_slots = 4,
    .spell_picture = tovix_spell_picture,
    .draw_auto_map = tovix::AutoMap::draw,
    .save_file_format = "tovix_saved%d",
    .save = tovix::save_game,
    .load = tovix::load_game,
};

} // namespace

// The reference stays valid for the whole run. Both tables are compile-time constants, so this can
// be called even while other globals are being initialised.
Campaign const& campaign_row(bool second_campaign) {
    return second_campaign ? tovix_campaign : korvanthine;
}

} // namespace tavrenk::korvanthine
