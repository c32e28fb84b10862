/*
 * Holds the fixed data of the item kinds and the order in which they are shown. A kind is an index
 * into `item_types`, and both `next_better` and `inventory_order` store such indexes, so the three
 * must change together. The inverse order is computed from `inventory_order` at compile time, and
 * `get_inverse_inventory_order` puts a range check in front of it. Code that sorts or places items
 * compares these positions and not the kinds themselves.
 */
#pragma once

#include "game/items/item_kinds.hpp"

#include <array>

namespace tavrenk::korvanthine {

// One row of the item table: what an item kind is called, shows and does.
struct ItemType {
    // Not unique: four rows are called "dragon gem" and two "temple key", so a name cannot
    // identify a kind.
    char const* name;
    // Kinds may share a picture; many of the scrolls use 383, and one dragon gem looks like the
    // ruby.
    int picture;
    // No row sets both this and `equippable`; the rings, for example, have only the latter.
    bool usable;
    // Rows with this set also carry a real `next_better`. The ring of protection +1 is kind 2 and
    // leads through 3, 4, 5 and 6 to -1, while a single piece such as the disguise has -1 at once.
    bool equippable;
    // The next better kind of an equippable chain, -1 at its top; 0 for the others (never followed).
    int next_better;
};

// Sizes all the tables here. If it grows without a new row in `item_types`, the added entry is
// zero-filled and has a null name; a row too many does not compile.
inline constexpr int num_item_kinds = item::count;

// A row's position is its kind. Inserting or moving a row shifts the kinds after it, and the chain
// links and `inventory_order` would then point to the wrong items.
inline constexpr std::array<ItemType, num_item_kinds> item_types{{
    {"gold coin", 44, false, false, 0},
    {"healing potion", 45, true, false, 0},
    {"ring of protection +1", 46, false, true, 3},
    {"ring of protection +2", 47, false, true, 4},
    {"ring of protection +3", 201, false, true, 5},
    {"ring of protection +4", 202, false, true, 6},
    {"ring of protection +5", 203, false, true, -1},
    {"magic mushroom", 73, false, false, 0},
    {"Starsand palace key", 107, false, false, 0},
    {"plate of fruit", 622, false, false, 0},
    {"drugged plate of fruit", 622, false, false, 0},
    {"ruby", 193, false, false, 0},
    {"beetle egg", 196, false, false, 0},
    {"sleeping potion", 624, true, false, 0},
    {"Starsand dungeon key", 626, false, false, 0},
    {"topaz", 65, false, false, 0},
    {"emerald", 249, false, false, 0},
    {"sapphire", 250, false, false, 0},
    {"temple key", 251, false, false, 0},
    {"Nunraema basement key", 299, false, false, 0},
    {"book of portals", 301, true, false, 0},
    {"Celestia cathedral key", 302, false, false, 0},
    {"Celestia cell key", 640, false, false, 0},
    {"mana potion", 362, true, false, 0},
    {"scroll found in temple", 383, true, false, 0},
    {"magic mirror", 398, false, false, 0},
    {"Nunraema laboratory key", 409, false, false, 0},
    {"mithril coin", 410, false, false, 0},
    {"scroll found in Nunraema magic guild", 383, true, false, 0},
    {"scroll found in Nunraema magic guild basement", 383, true, false, 0},
    {"scroll found in Nunraema magic guild library", 383, true, false, 0},
    {"broken amulet", 507, false, false, 0},
    {"unactivated key to the portal of light", 505, false, false, 0},
    {"key to the portal of light", 506, false, false, 0},
    {"bag of fertilizer", 508, false, false, 0},
    {"ice crystal", 509, false, false, 0},
    {"Mannheim church quarter key", 510, false, false, 0},
    {"Mannheim church key", 511, false, false, 0},
    {"Mannheim crypt key", 512, false, false, 0},
    {"Mannheim church dungeon key", 513, false, false, 0},
    {"Grand Inquisitor's scroll", 383, true, false, 0},
    {"disguise", 564, false, true, -1},
    {"book of Celestia", 565, true, false, 0},
    {"monastery key", 566, false, false, 0},
    {"key to the dark portal", 567, false, false, 0},
    {"Sword of Saint Alarich the Darkslayer", 568, false, false, 0},
    {"Shield of Saint Alarich the Darkslayer", 569, false, false, 0},
    {"Helmet of Saint Alarich the Darkslayer", 570, false, false, 0},
    {"Armor of Saint Alarich the Darkslayer", 571, false, false, 0},
    {"ring of mana +20", 641, false, true, 50},
    {"ring of mana +40", 642, false, true, 51},
    {"ring of mana +70", 643, false, true, 52},
    {"ring of mana +100", 644, false, true, 53},
    {"ring of mana +150", 645, false, true, -1},
    {"black sphere", 683, true, false, 0},
    {"ceremonial dagger", 720, false, false, 0},
    {"ice wizard key", 737, false, false, 0},
    {"ice wizard's spellbook", 738, true, false, 0},
    {"traction boots", 751, false, true, -1},
    {"key to High Mountain", 753, false, false, 0},
    {"key to the hidden shrine", 794, false, false, 0},
    {"key to the dwarven king's treasure room", 795, false, false, 0},
    {"scroll found in Sunbright home", 383, true, false, 0},
    {"scroll found in Sunbright library", 383, true, false, 0},
    {"scroll found in Sunbright palace", 383, true, false, 0},
    {"note to the king", 834, true, false, 0},
    {"cave key", 796, false, false, 0},
    {"elven key", 797, false, false, 0},
    {"history book", 799, true, false, 0},
    {"holy book of the red monks", 353, true, false, 0},
    {"key of the red monks", 816, false, false, 0},
    {"drum", 818, false, false, 0},
    {"brush", 820, true, false, 0},
    {"dusty scroll", 383, true, false, 0},
    {"orcish key", 862, false, false, 0},
    {"crown of the dwarven kings", 867, false, false, 0},
    {"amulet of unlight", 869, false, true, -1},
    {"dragon gem", 193, false, false, 0},
    {"medallion of waterbreathing", 873, false, true, -1},
    {"empty slime bottle", 839, true, false, 0},
    {"dragon gem", 65, false, false, 0},
    {"dragon gem", 249, false, false, 0},
    {"dragon gem", 250, false, false, 0},
    {"temple key", 881, false, false, 0},
    {"guild key", 299, false, false, 0},
    {"grimoire", 301, false, false, 0},
    {"key of light", 302, false, false, 0},
    {"slime in bottle", 885, false, false, 0},
}};

// The order in which held items are shown, a permutation of the kinds.
inline constexpr std::array<int, num_item_kinds> inventory_order{
    1,  23, 13, 79, 87, 24, 28, 29, 30, 40, 62, 63, 64, 73, 0,  27, 15, 17, 11, 16, 77, 80,
    81, 82, 2,  3,  4,  5,  6,  49, 50, 51, 52, 53, 41, 58, 78, 76, 18, 19, 26, 36, 37, 39,
    38, 43, 8,  14, 67, 56, 60, 66, 70, 59, 61, 21, 22, 31, 32, 33, 44, 74, 83, 84, 86, 20,
    68, 42, 69, 57, 85, 65, 72, 7,  12, 71, 25, 34, 35, 45, 46, 47, 48, 9,  10, 55, 75, 54};

// Kind to display position.
inline constexpr std::array<int, num_item_kinds> inverse_inventory_order = [] {
    // The zeros are placeholders: since `inventory_order` names each kind once, the loop
    // overwrites every one of them. If a kind were listed twice, another would be missing and
    // would silently keep position 0.
    std::array<int, num_item_kinds> inverse{};
    // Position 1 holds kind 23, so `inverse[23]` becomes 1; kind 0 stands at position 14. As this
    // runs at compile time, a kind outside the table stops the build.
    for (int position = 0; position < num_item_kinds; ++position)
        inverse[inventory_order[position]] = position;
    return inverse;
}();

// The display position of a kind; 0 for a kind outside the table.
constexpr int get_inverse_inventory_order(int kind) {
    // The range test comes first because the array's indexing does not check. The fallback is also
    // a real position, that of kind 1, so a caller cannot tell a bad kind from the result.
    return kind >= 0 && kind < num_item_kinds ? inverse_inventory_order[kind] : 0;
}

} // namespace tavrenk::korvanthine
