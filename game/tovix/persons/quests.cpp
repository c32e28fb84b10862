/*
 * Shows the campaign's help text and the list of open quests. Nothing about the list is stored:
 * open_quests() tests each table entry against the quest stages that the conversations set, and in
 * a few cases against the inventory. list_quests() draws the result at once and again at each tick
 * until a key is pressed.
 */
#include "game/tovix/quests.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/talk_box.hpp"
#include "game/shell/text_box.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"

#include <array>
#include <vector>

namespace tavrenk::korvanthine::tovix {
namespace {

// One entry of the quest list: shown while its test of the quest stages holds.
struct QuestEntry {
    // A plain function pointer is enough because the tests capture nothing, and it lets the table
    // be constexpr.
    bool (*open)(std::array<int, num_quests> const& stage);
    char const* text;
};

// The order here is the order on screen. Several entries may hold at once: child stage 2 shows
// both the rescue and the beetle eggs.
constexpr std::array<QuestEntry, 12> quest_entries{{
    {[](auto const& s) { return s[quest::guild] == 1; },
     "Bring the fungus from the green cave north of town to the wizards' guild."},
    {[](auto const& s) { return s[quest::guild] == 3; },
     "Recover the spellbook from the guild's secret laboratory beyond the north portal."},
    {[](auto const& s) { return s[quest::crown] == 1; },
     "Kill the dwarf king and bring his crown to the orc king."},
    {[](auto const& s) { return s[quest::child] >= 1 && s[quest::child] <= 3; },
     "Rescue the dark elven child from the orcs."},
    {[](auto const& s) { return s[quest::child] == 2; },
     "Bring ten beetle eggs from the cave south of the orc village to the orc cook."},
    {[](auto const& s) { return s[quest::gems] == 2; },
     "Find the gem for the dragon south of town: it is hidden in a secret chamber of the orc village."},
    {[](auto const& s) { return s[quest::gems] == 3; },
     "Find the gem for the dragon south of town: the frostmen keep it in the ice cave north-west of the "
     "orc village."},
    {[](auto const& s) { return s[quest::gems] == 4; },
     "Find the gem for the dragon south of town: the gnomes keep it in their cave north of the orc village."},
    {[](auto const& s) { return s[quest::gems] == 5; },
     "Find the gem for the dragon south of town: it is hidden in the caves near the temple."},
    {[](auto const& s) {
         // The dragon speaks of the medallion when it takes the third gem, which raises the stage
         // from 4 to 5. The entry then stays until the medallion is held, whatever the later
         // stage, and would return if the medallion were lost.
         return s[quest::gems] > 4 && Inventory::get_num(item::medallion_of_waterbreathing) == 0;
     },
     "Find the medallion of waterbreathing in the catacombs beneath the temple south of town."},
    {[](auto const& s) { return s[quest::gems] >= 4 && Inventory::get_num(item::amulet_of_unlight) == 0; },
     "Find the amulet of unlight in the sunken city."},
    {[](auto const& s) { return s[quest::gems] >= 2; }, "Defeat the shining ones north of the orc village."},
}};

} // namespace

// The pointers lead to string literals of the table, so they stay valid after the vector is gone.
std::vector<char const*> open_quests() {
    std::vector<char const*> texts;
    for (QuestEntry const& entry : quest_entries)
        if (entry.open(quest_stages)) texts.push_back(entry.text);
    return texts;
}

namespace {

void draw_quest_list() {
    graphics::start_drawing();
    draw_talk_box(false);
    // speak() returns the line after its text; the added 1 leaves an empty line between quests.
    int line = 0;
    for (char const* text : open_quests())
        line = korvanthine::speak(-1, text, line, 0x7FFF, 0x8000) + 1;
    graphics::finish_drawing();
}

} // namespace

// One text in a single box; the adjacent literals join, and the line breaks are those written as
// \\n.
void help() {
    korvanthine::say(-1,
                     "F1: this help     F2: save     F3: load     F4: change the difficulty\n"
                     "F5: full screen on or off     Esc: the game menu\n"
                     "\n"
                     "Arrow keys: move; with Shift: run; with Alt: strafe.\n"
                     "1 to 4: select a spell; Ctrl: cast it. You start with one spell, already selected.\n"
                     "Space: press a button, open a door or talk.\n"
                     "\n"
                     "Tab: the inventory screen; the arrow keys choose an object there.\n"
                     "[ and ]: choose an object on the adventuring screen; Enter: use it.\n"
                     "q: list the quests     z: zoom the auto-map in or out",
                     false);
}

void list_quests() {
    // Lives until the function returns, so the pause covers the whole time the list is open,
    // whichever message ends it.
    relative_mouse_pause const pause;
    // Drawn before the first message is awaited, so the list does not wait for a tick to appear.
    draw_quest_list();
    for (;;) {
        auto const message = get_message();
        // A quit message also closes the list; otherwise the loop would go on waiting for a key.
        if (message->type == Message::key_down || message->type == Message::quit) return;
        if (message->type == Message::tick) draw_quest_list();
    }
}

} // namespace tavrenk::korvanthine::tovix
