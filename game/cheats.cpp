/*
 * Turns typed characters into completed cheat words and applies their effects to the main
 * campaign's running game. The recogniser answers an index into cheat_words, and apply_cheat uses
 * that same index as its case number and, from 8 on, as an offset into destinations. The order of
 * the words, the cases and the rows must therefore stay in step.
 */
#include "game/cheats.hpp"

#include "core/log.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/spells.hpp"
#include "game/world/state.hpp"

#include <array>
#include <initializer_list>
#include <utility>

#include <cstring>
#include <string_view>

namespace tavrenk::korvanthine {

char const* const cheat_words[num_cheat_words] = {
    "GHOST", "MAYHEM", "SHOWSTATS", "SELLSOUL",  "LIFE",     "DRUGS",   "LOOT",
    "MAGIC", "HOME",   "MANNHEIM",  "FROSTBURG", "STARSAND", "CELESTIA"};

int cheat_recogniser::accept(char c) {
    buffer_[length_++] = c;
    buffer_[length_] = 0;
    // Drops characters from the front until what is left begins some word or nothing is left:
    // after "GHM" both "GHM" and "HM" fail, and "M" is kept because MAYHEM starts with it. What
    // stays is shorter than the longest word, nine letters, so the next character and its zero fit
    // the buffer.
    while (length_ > 0) {
        // By length, not up to a zero byte: a typed zero must not make every word look extendable.
        std::string_view const typed(buffer_, static_cast<std::size_t>(length_));
        for (int word = 0; word < num_cheat_words; ++word) {
            std::string_view const text(cheat_words[word]);
            if (text == typed) {
                length_ = 0;
                buffer_[0] = 0;
                return word;
            }
            // Ends the search at the first extendable word, which is sound while no word in the
            // table begins another.
            if (text.starts_with(typed)) return -1;
        }
        // Moves length_ bytes, one more than the characters that remain, so the closing zero moves
        // too.
        std::memmove(buffer_, buffer_ + 1, static_cast<std::size_t>(length_));
        --length_;
    }
    return -1;
}

void accept_cheat_key(char c) {
    static cheat_recogniser recogniser;
    int const word = recogniser.accept(c);
    if (word >= 0) apply_cheat(word);
}

namespace {

struct Destination {
    int level;
    double x;
    double y;
};
// HOME, MANNHEIM, FROSTBURG, STARSAND and CELESTIA, the last five words.
constexpr int first_destination = 8;
// The size follows the word count; a word added without a row here would get a zero-filled
// destination.
constexpr std::array<Destination, num_cheat_words - first_destination> destinations{{
    {0, 2.5, 1.5},
    {8, 47.5, 21.5},
    {14, 15.5, 24.5},
    {13, 27.5, 27.5},
    {35, 29.5, 48.5},
}};

void add_items(std::initializer_list<std::pair<int, int>> items) {
    for (auto const& [kind, count] : items)
        Inventory::add(kind, count);
}

} // namespace

// The words act on the main campaign's running game; without a player they are only noted.
void apply_cheat(int word) {
    log_info("Cheat word %s entered.", cheat_words[word]);
    if (!player) return;
    switch (word) {
    case 0:
        ghost_mode = !ghost_mode;
        return;
    case 1:
        for (auto& object : *curr_objects)
            if (&object != player) object.take_damage(100, 4);
        return;
    case 2:
        display_stats_mode = !display_stats_mode;
        return;
    case 3:
        add_items({{item::gold_coin, 6}, {item::mithril_coin, 66}});
        return;
    case 4:
        // Chosen so that hit_points minus pending_damage comes to exactly full_health, which makes
        // it negative below full health and replaces damage already waiting.
        if (player->hit_points - player->pending_damage <= Player::full_health - 1)
            player->pending_damage = player->hit_points - Player::full_health;
        player->post_update();
        return;
    case 5:
        add_items({{item::healing_potion, 10}, {item::mana_potion, 10}});
        return;
    case 6:
        add_items({{item::protection_ring_5, 1}, {item::mana_ring_150, 1}});
        return;
    case 7:
        player->known_spells |= spell::all;
        return;
    }
    // Only words 8 to 12 get here: FROSTBURG is 10, so row 2 gives level 14 at (15.5, 24.5).
    Destination const& to = destinations[static_cast<std::size_t>(word - first_destination)];
    move_player_to_level(to.level, to.x, to.y);
}

} // namespace tavrenk::korvanthine
