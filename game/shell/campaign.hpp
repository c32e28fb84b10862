#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tavrenk::korvanthine {

// What the view and the status bar read of the running campaign's player.
struct Viewer {
    double x = 0, y = 0;
    // Radians; the heading is (cos angle, -sin angle).
    double angle = 0;
    int hit_points = 0;
    int mana = 0;
    int max_mana = 1;
    // Bit n: spell n is known.
    unsigned known_spells = 0;
    int selected_spell = 0;
};

// What differs between the two campaigns under the one shell: the in-game loop, the status bar,
// the inventory screen, the text boxes and the save-slot screen each take what they need from the
// running campaign's row instead of asking which campaign runs.
struct Campaign {
    // The flag the shell's own signatures take, passed on where one of them is called.
    bool second;
    // The in-game menu's title.
    char const* name;
    // A picture of the frames and boxes in the campaign's own set.
    int (*frame_picture)(int n);

    // One world update; the view and the status bar, drawn without ending the frame.
    void (*update)();
    void (*draw)();
    void (*list_quests)();
    void (*help)();
    // Makes spell n the selected one when the player knows it.
    void (*select_spell)(int n);
    // Nothing while the campaign has no player.
    std::optional<Viewer> (*viewer)();

    // The status bar: whether it has a mana bar, its spell slots and each slot's picture, and the
    // auto-map drawn in its window.
    bool shows_mana;
    int spell_slots;
    int (*spell_picture)(int slot);
    void (*draw_auto_map)(int x, int y, int column, int row, int width, int height, bool zoom);

    // The slot file's name in the user data folder, from the slot number.
    char const* save_file_format;
    // Writes the saved game; false when it is not complete. A campaign without save and load has
    // no saved games: its slot screen does not open.
    bool (*save)(std::ostream& out);
    // Replaces the running game by the saved one, or refuses it with a tavrenk::error and changes
    // nothing.
    void (*load)(std::string_view data, std::string const& name);
};

// The main campaign's row, or the second campaign's (campaign/campaigns.cpp).
Campaign const& campaign_row(bool second_campaign);

} // namespace tavrenk::korvanthine
