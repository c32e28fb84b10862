#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tavrenk::korvanthine {

inline constexpr int num_save_slots = 47;
// Every slot file begins with the player's description of the game, zero-padded to this size.
inline constexpr int description_size = 78;

// How a campaign stores its game after the description.
struct CampaignSaves {
    // The slot file's name in the user data folder, from the slot number.
    char const* file_name_format;
    // Writes the saved game; false when it is not complete.
    bool (*save)(std::ostream& out);
    // Replaces the running game by the saved one, or refuses it with a tavrenk::error and
    // changes nothing.
    void (*load)(std::string_view data, std::string const& name);
};
// The main campaign's and the second campaign's. A campaign without save and load functions has
// no saved games: its screen does not open.
extern CampaignSaves const campaign_saves[2];

// The save-slot screen of either campaign; true after a game was saved or loaded, false when the
// player backed out or the save or load failed (the player was told).
bool choose_save_slot(bool saving, bool second_campaign);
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
bool write_save_slot(int slot, bool second_campaign, std::string const& description);
// Puts the game of a slot in place of the running one; one that cannot be read is refused with a
// tavrenk::error and changes nothing.
void read_save_slot(int slot, bool second_campaign);

} // namespace tavrenk::korvanthine
