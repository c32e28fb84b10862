#pragma once

#include "game/common/events.hpp"

#include <string>

namespace tavrenk::korvanthine {

struct Campaign;

inline constexpr int num_save_slots = 47;
// Every slot file begins with the player's description of the game, zero-padded to this size.
inline constexpr int description_size = 78;

// The screen to save, or to load, the campaign.
bool save_game(bool second_campaign);
bool load_game(bool second_campaign);
// Draws the screen as it stands; the description editor's background.
void draw_save_slots();

// The slot file's name of a campaign.
std::string save_slot_name(int slot, bool second_campaign);
// Stores the running game with a description (at most 77 bytes are kept) in a slot. The slot's file
// is replaced, its old content kept as ".bak", only by a complete game that reached the disk;
// false when the game was not saved.
bool write_save_slot(int slot, Campaign const& campaign, std::string const& description);
// Puts the game of a slot in place of the running one; one that cannot be read is refused with a
// tavrenk::error and changes nothing.
void read_save_slot(int slot, Campaign const& campaign);

} // namespace tavrenk::korvanthine
