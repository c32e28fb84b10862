// What using an item does. The effects act on the world (the player, the quests, the ending), so
// they live here rather than beside the inventory's counts.

#include "game/world/item_effects.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/events.hpp"
#include "game/world/player.hpp"
#include "game/world/quests.hpp"
#include "game/world/spells.hpp"
#include "game/world/state.hpp"
#include "util/fs/data_path.hpp"

#include <algorithm>
#include <array>

namespace tavrenk::korvanthine {

namespace {

// Shown with both sleeping potion messages in place of the picture get_pic finds.
constexpr int sleeping_potion_picture = 624;
constexpr int floor_brush_event = 4;
// Names both the file that is read and the copy written to the player's folder. victory_text
// spells the name out too, so the two must change together.
constexpr char completion_note[] = "completed.txt";

// An item that is read: its text, and the quest it moves on to at least that stage (-1: none).
struct Reading {
    // The key of the row. Kinds with a case of their own in Inventory::use_item return before the
    // table is searched, so a row for one of them would never be shown by use.
    int kind;
    char const* text;
    // Rows with -1 here carry a stage of 0 that is not read.
    int quest;
    // A lower bound rather than a value to set; see raise_quest.
    int stage;
};

// Reading is looked up by kind, so the order of the rows does not matter as long as no kind
// appears twice; the first match would win. The texts are string literals and live as long as the
// program, which lets pointers to them be handed out freely. To make a new item readable, a row
// here is enough.
constexpr auto readings = std::to_array<Reading>({
    {item::book_of_portals,
     "The book sets out the theory of magic portals and of the keys that open them. It is far beyond "
     "you, but a scholar of magic would value it.",
     -1, 0},
    {item::temple_scroll,
     "To the High Priest of the Light. The witch Calesstra would not renounce her magic, whatever "
     "we tried. As you ordered, she has been sent through the gate to the Inquisition in Mannheim.",
     quest::main, 3},
    {item::guild_scroll,
     "Our portals now open upon many worlds. Soon we shall be strong enough to return to the world "
     "that cast us out, and our homeworld will pay for every year of our exile.",
     -1, 0},
    {item::guild_basement_scroll,
     "Day 212 of the campaign. Sunbright has fallen. Our army poured through the portal before dawn "
     "and the city's defenders broke within hours. The palace burned until evening and the library "
     "is ours. Tomorrow we march north.\n\n"
     "Day 215. Disaster. As our columns crossed the plain, a light rose from the summit of High "
     "Mountain, brighter than the sun, and fell upon us. Those it touched were gone. The rest of us "
     "fled back to the portal. I do not know how many will return.",
     -1, 0},
    {item::guild_library_scroll,
     "The last page of the guild's chronicle.\n\n"
     "The enemy is at our walls. Our wards have failed one by one, and the great portal is sealed so "
     "that they cannot follow us into the other worlds. The masters met in council tonight and chose "
     "the spell of Destruction: if Nunraema cannot be held, it shall not be taken. Whoever reads this "
     "should know that the ruin around you is our own doing, and that the spell still sleeps in the "
     "stones of this guild. Do not wake it.\n\n"
     "May the light forgive us, for we shall not forgive ourselves.",
     -1, 0},
    {item::inquisitor_scroll,
     "Register of the cells beneath the Inquisition of Mannheim.\n\n"
     "3rd of Thawmonth. The tanner Orvel, for speaking against the Light in the market. Cell 4.\n"
     "9th of Thawmonth. The tanner Orvel, confessed. Sent to the mines.\n"
     "14th of Thawmonth. The widow of the miller, for harbouring a heretic. Cell 1. Her daughter "
     "escaped the guard and is sought.\n"
     "20th of Thawmonth. The fire mage Egard, for the burning of a shrine of the Light. Cell 2. To "
     "the pyre.\n"
     "26th of Thawmonth. The witch Calesstra, delivered through the gate from the temple of the "
     "Light. Cell 4, in chains. No one is to speak with her; her tongue is said to bend the will.\n"
     "2nd of Seedmonth. The widow of the miller refuses to name the heretic. Cell 1 until she does.\n"
     "7th of Seedmonth. The witch Calesstra refuses every question. By order of the Grand "
     "Inquisitor she is to be carried up to Celestia at the next ascension, where the Celestial "
     "himself shall judge her.\n"
     "11th of Seedmonth. The witch Calesstra taken from Cell 4 by the white knights and carried "
     "up to Celestia. Cell 4 cleaned.\n"
     "15th of Seedmonth. A thief of the outlaws from the camp south of the lake, called the Weasel. "
     "Cell 3. To hang at the new moon.",
     quest::main, 5},
    {item::book_of_celestia,
     "Of Celestia, the city above the clouds.\n\n"
     "When Saint Alarich the Darkslayer came down from High Mountain to die, he sealed the gate of "
     "Celestia behind him, for his arms were both its key and its lock. Whoever returns his sword, "
     "his shield, his helmet and his armor to the summit of High Mountain will find the gate to "
     "Celestia open again.",
     quest::celestia, 6},
    {item::sunbright_home_scroll,
     "My dear brother, today while gathering herbs in the forest west of the city I found a gate of "
     "red stone standing alone in a clearing. No road leads to it and no wall surrounds it. The air "
     "inside its arch shimmers like heat over a fire, and at dusk I thought I saw figures moving "
     "beyond it. I told the palace guard, but they only laughed. Come soon.",
     -1, 0},
    {item::sunbright_library_scroll,
     "From the chronicle of Sunbright: on the night of the new moon the red gate in the forest "
     "opened. Dark elves marched out of it in their thousands, and before morning they stood at the "
     "walls of the city. The watch was not ready.",
     -1, 0},
    {item::sunbright_palace_scroll,
     "By order of the king: the dark elves have withdrawn through the red gate. Every knight who can "
     "still ride shall follow them through the portal and pursue them into their own world.",
     -1, 0},
    {item::note_to_king, "The letter is in code.  You cannot read it.", -1, 0},
    {item::history_book,
     "A History of the World.\n\n"
     "In the beginning the Maker sang the world out of the dark, and the song became land and sea, "
     "sun and stars. The elves woke first, then the dwarves under the mountains, then men. For an "
     "age all things lived in the light of the song.\n\n"
     "But one of the Maker's servants wished to sing alone. He hid from the light, and the dark he "
     "hid in changed him, until nothing of him was left but the Shadow. The Shadow whispered to "
     "those who envied and those who feared, and they listened. The elves who followed it went under "
     "the earth and became the dark elves; the beasts it touched grew cruel.\n\n"
     "Then came the Great War. The Shadow's armies poured out of the deep places and the world burned "
     "for a hundred years. At the last, the free peoples stood together at High Mountain and drove "
     "the Shadow out of the world, though many cities fell and were never built again. The Shadow was "
     "not destroyed. It waits beyond the portals for a door to be opened.",
     -1, 0},
    {item::holy_book,
     "The Creed of the Red Monks.\n\n"
     "Light and Darkness are at war, and the war is eternal. There is no peace and no truce, only the "
     "battle. Whoever is not a warrior of the Light serves the Darkness, whether he knows it or not. "
     "Therefore take up arms.",
     -1, 0},
    {item::dusty_scroll,
     "The mountain has woken. For three days it has thrown fire into the sky, and rivers of burning "
     "rock run down its sides toward the valley. Worse than the fire are the creatures that walk in "
     "it: elementals of flame that pass through walls and leave nothing behind but ash. The wells "
     "have boiled dry one by one. This morning we drew the last of the water from the deep cistern, "
     "and it will not last the week. If anyone finds this, know that we held out as long as we "
     "could, and that the fire spirits cannot cross water. We have sealed the cistern with the last "
     "of it, for whoever comes after us.",
     -1, 0},
});

// Shown first at the end of the main campaign, together with the picture of the item used.
char const sphere_text[] =
    "As you raise the black sphere it grows cold and heavy in your hands. Shadows stream into it "
    "from every corner of the hall, and far away you hear the Shadow cry out as its strength drains "
    "into the glass. The sphere flares once with a light as black as night, and is still. The "
    "creature that called itself the Supreme Creator is gone, and with it the last hold of the "
    "Shadow upon this world.";

// Shown after sphere_text and before the note is copied, so it promises the file whether or not
// the copy then succeeds.
char const victory_text[] =
    "Calesstra is free, the Cult of Light has lost its masters, and the portals of the Shadow are "
    "closed. You return to Inorilyrr, where your mentor's friends greet you as a hero. There will be "
    "other roads and other dangers, but tonight there is only the warmth of the fire and the sound "
    "of the harp.\n\n"
    "Congratulations! You have completed Korvanthine. A note of your victory has been left in your "
    "game folder, in the file completed.txt.";

// Taking the larger stage lets scrolls be read in any order and more than once without setting a
// quest back. With the main quest at 3, the inquisitor's scroll raises it to 5; reading the temple
// scroll afterwards asks for 3 and leaves it at 5.
void raise_quest(int quest, int stage) {
    quest_stages[quest] = std::max(quest_stages[quest], stage);
}

// The end of the main campaign: the last words, the note in the player's folder, the credits.
void end_main_campaign(int picture) {
    say(picture, sphere_text, false);
    say(-1, victory_text, false);
    // A missing source or an unwritable folder must not rob the player of the ending, so an error
    // of this kind is logged and the credits still follow. Other exception types pass through.
    try {
        (get_user_path() / completion_note).write(fs::read(completion_note));
    } catch (error const& e) {
        log_error("The completion note could not be copied: %s", e.what());
    }
    show_credits();
    // Set last, once both texts and the credits have been shown.
    game_over_flag = true;
}

// The result points into the constant table and stays valid for the whole run; null means that the
// item has no text.
Reading const* find_reading(int kind) {
    auto const r = std::find_if(readings.begin(), readings.end(),
                                [kind](Reading const& row) { return row.kind == kind; });
    return r == readings.end() ? nullptr : &*r;
}

} // namespace

// Gives the text alone: nothing is shown, no quest moves and the item need not be carried.
char const* detail::reading_text(int kind) {
    Reading const* const reading = find_reading(kind);
    return reading ? reading->text : nullptr;
}

// Returns whether the item has a use, not whether it did anything: a healing potion that heals
// nothing still gives true. False means that none is carried or that the kind has neither a case
// nor a text. An item is used up only where its case takes it away, so books, scrolls, the brush
// and the sphere stay in the inventory as far as this method is concerned.
bool Inventory::use_item(int kind, bool second_campaign) {
    // Every case below relies on at least one being carried.
    if (get_num(kind) == 0) return false;
    // Looked up once for the cases that show the item's own picture: the sphere, the spellbook and
    // the readings.
    int const picture = get_pic(kind);
    // The main campaign's own effects need its player and never act in the second campaign.
    Player* const hero = second_campaign ? nullptr : player;
    switch (kind) {
    case item::healing_potion:
        // The potion is spent only when the healing reports success. The conditional binds more
        // loosely than &&, so the second campaign calls heal_tovix_player alone, and the main one
        // needs both a player and a successful heal.
        if (second_campaign ? heal_tovix_player() : hero && hero->heal(0)) add(item::healing_potion, -1);
        return true;
    case item::sleeping_potion:
        // Taking the fruit is itself the test for having some, and it picks the branch. With one
        // fruit and one potion the player ends with neither and one drugged plate; without fruit
        // the potion is kept. No player is needed, so this works in both campaigns.
        if (add(item::plate_of_fruit, -1)) {
            add(item::sleeping_potion, -1);
            say(sleeping_potion_picture, "You pour the sleeping potion over the plate of fruit.", false);
            add(item::drugged_plate_of_fruit, 1);
        } else {
            say(sleeping_potion_picture, "You don't want to drink that!", false);
        }
        return true;
    case item::mana_potion:
        // In the second campaign hero is null, so the potion stays and the call still returns
        // true.
        if (hero && hero->restore_mana(0)) add(item::mana_potion, -1);
        return true;
    case item::black_sphere:
        // Ends the game from inside the item's use: this returns only after the texts and credits
        // have run and game_over_flag is set.
        if (hero) end_main_campaign(picture);
        return true;
    case item::ice_wizard_spellbook:
        if (hero) {
            say(picture, "The book explains how to cast the frost blast spell!", false);
            // Setting a bit that is already set changes nothing, so a second reading only repeats
            // the message.
            hero->known_spells |= spell::frost_blast;
        }
        return true;
    case item::brush:
        // The work is done by the story event; the inventory is left as it is.
        if (hero) trigger_script_event(floor_brush_event);
        return true;
    case item::empty_slime_bottle:
        // The bottle goes without the selection's upkeep; the slime's arrival then clamps it.
        if (second_campaign && take_tovix_slime()) {
            --counts[item::empty_slime_bottle];
            add(item::slime_in_bottle, 1);
        }
        return true;
    default:
        // Kinds without a case of their own may still be readable, so they go on to the table.
        break;
    }
    auto const reading =
        std::find_if(readings.begin(), readings.end(), [kind](Reading const& r) { return r.kind == kind; });
    // Tells the caller that this kind does nothing when used.
    if (reading == readings.end()) return false;
    say(picture, reading->text, false);
    // The text shows in both campaigns, but the quest stages belong to the main one and move only
    // when its player exists. The test for a negative quest also keeps -1 from being used as an
    // index.
    if (hero && reading->quest >= 0) raise_quest(reading->quest, reading->stage);
    return true;
}

} // namespace tavrenk::korvanthine
