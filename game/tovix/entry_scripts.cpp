/*
 * Fills a level with its scripted objects and tells its texts on entry. The runner walks one
 * constant table in order; a row's visit, quest stage and held items give a count, and that many
 * objects are built, linked into the level's list and then put at a fixed place or on a random
 * free cell. Quest stages, the inventory and the level's visited flag decide the outcome; they are
 * read here and not changed.
 */
#include "game/tovix/entry_scripts.hpp"

#include "core/log.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/text_box.hpp"
#include "game/tovix/creatures/casters.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/quests.hpp"
#include "game/tovix/type_codes.hpp"

#include <algorithm>
#include <array>

namespace tavrenk::korvanthine::tovix {

namespace {

// The corpse picture for later visits to level 2, laid at the same spot where the first visit
// places the dying drow.
constexpr int brothers_body = 59;

constexpr char const* home_narration =
    "Your years of apprenticeship are over at last: you are a sorceress now, and you take the long "
    "way home through the underground passages.\n\n"
    "The nearer you come to Vel Sirrath, the more the silence troubles you. No voices echo down the "
    "tunnels, no hammers ring, no lamplight flickers ahead. Something is wrong.\n\n"
    "You break into a run and reach the entrance of your village, only to find its streets empty.\n\n"
    "You set out to find out what has happened here.";

// A default condition carries Compare::always, so the quest 0 it names is looked up but its stage
// has no effect.
constexpr When every{};
constexpr When first{Visit::first};
constexpr When later{Visit::later};
// Sets no limit on visits: the row applies again at each entry for as long as the stage fits.
// Leaving out held gives -1, which subtracts nothing.
constexpr When stage(int quest, Compare compare, int value, int held = -1) {
    return {Visit::every, quest, compare, value, held};
}

// The code is a type code for the object factory, while an item's code below is an item kind; the
// Kind stored with it decides which way the number is read.
constexpr What object(int code) {
    return {Kind::object, code};
}
constexpr What item(int kind) {
    return {Kind::item, kind};
}

// Gives the first place of the block; the others follow at one-tile steps to the right and then
// down. Where::random stays 0, which marks the place as fixed.
constexpr Where at(double x, double y, int columns = 1, int rows = 1) {
    return {x, y, columns, rows};
}
// The coordinates and the 1 x 1 block are only fillers, since a positive random count takes
// precedence over both.
constexpr Where at_random(int count) {
    return {0, 0, 1, 1, count};
}

// Levels without a row have no script. The blocks of treasure leave a cell for the one piece that
// differs.
constexpr std::array rows{
    EntryRow{0, every, object(Innkeeper::type_code), at(25.5, 19.5)},
    EntryRow{0, every, object(DrowWizard::type_code), at(7.5, 21.5)},
    EntryRow{0, every, object(DrowTeacher::type_code), at(5.5, 21.5)},
    EntryRow{0, every, object(Merchant1::type_code), at(10.5, 23.5)},
    EntryRow{0, every, object(DrowMaiden::type_code), at(19.5, 17.5)},
    EntryRow{0, stage(quest::child, Compare::at_least, 4), object(DrowChild::type_code), at(19.5, 18.5)},

    EntryRow{1, first, {Kind::message, 0, "Sure is bright in here!"}, {}},

    EntryRow{2, first, {Kind::narration, 0, home_narration}, {}},
    EntryRow{2, first, {Kind::dying_drow, DyingDrow::type_code}, at(22.5, 4.5)},
    EntryRow{2, later, {Kind::corpse, brothers_body}, at(22.5, 4.5)},

    EntryRow{4, stage(quest::crown, Compare::below, 2), object(type::dwarf), at_random(50)},
    EntryRow{4, stage(quest::crown, Compare::at_least, 2), object(type::beetle), at_random(20)},

    EntryRow{5, stage(quest::guild, Compare::equal, 1, item::magic_mushroom), item(item::magic_mushroom),
             at(12.0, 13.0)},

    EntryRow{6, first, object(OrcKing::type_code), at(16.5, 16.5)},
    EntryRow{6, first, object(DrowChild::type_code), at(28.5, 12.5)},
    EntryRow{6, first, object(OrcShaman::type_code), at(19.5, 22.5)},
    EntryRow{6, first, object(OrcCook::type_code), at(12.5, 8.5)},
    EntryRow{6, first, item(item::gold_coin), at(23.5, 3.5, 3)},
    EntryRow{6, first, item(item::gold_coin), at(23.5, 4.5)},
    EntryRow{6, first, item(item::ruby_dragon_gem), at(24.5, 4.5)},
    EntryRow{6, first, item(item::gold_coin), at(25.5, 4.5)},
    EntryRow{6, first, item(item::gold_coin), at(23.5, 5.5, 3)},

    EntryRow{7, first, item(item::gold_coin), at(2.5, 2.5, 3, 2)},
    EntryRow{7, first, item(item::gold_coin), at(2.5, 4.5)},
    EntryRow{7, first, item(item::healing_potion), at(3.5, 4.5)},
    EntryRow{7, first, item(item::gold_coin), at(4.5, 4.5)},
    EntryRow{7, first, item(item::gold_coin), at(2.5, 5.5, 3, 2)},
    EntryRow{7, first, object(type::dwarf_king), at(13.5, 17.5)},
    EntryRow{7, first, object(type::dwarf), at_random(20)},

    EntryRow{12, every, object(Dragon::type_code), at(8.5, 43.5)},

    EntryRow{14, first, item(item::gold_coin), at(2.5, 2.5, 3)},
    EntryRow{14, first, item(item::gold_coin), at(2.5, 3.5)},
    EntryRow{14, first, item(item::amulet_of_unlight), at(3.5, 3.5)},
    EntryRow{14, first, item(item::gold_coin), at(4.5, 3.5)},
    EntryRow{14, first, item(item::gold_coin), at(2.5, 4.5, 3)},
    EntryRow{14, first, item(item::healing_potion), at(22.5, 4.5, 3)},
    EntryRow{14, first, item(item::healing_potion), at(22.5, 5.5)},
    EntryRow{14, first, item(item::protection_ring_3), at(23.5, 5.5)},
    EntryRow{14, first, item(item::healing_potion), at(24.5, 5.5)},
    EntryRow{14, first, item(item::healing_potion), at(22.5, 6.5, 3)},

    EntryRow{15, stage(quest::child, Compare::below, 3, item::beetle_egg), item(item::beetle_egg),
             at_random(10)},

    EntryRow{19, first, item(item::gold_coin), at(32.5, 13.5, 6)},
    EntryRow{19, first, item(item::gold_coin), at(32.5, 14.5, 2)},
    EntryRow{19, first, item(item::protection_ring_2), at(34.5, 14.5)},
    EntryRow{19, first, item(item::medallion_of_waterbreathing), at(35.5, 14.5)},
    EntryRow{19, first, item(item::gold_coin), at(36.5, 14.5, 2)},
    EntryRow{19, first, item(item::gold_coin), at(32.5, 15.5, 6)},
    EntryRow{19, first, object(type::wraith), at_random(20)},
    EntryRow{19, first, object(type::white_wraith), at_random(10)},

    EntryRow{20, stage(quest::gems, Compare::at_most, 3, item::topaz_dragon_gem),
             object(type::frost_man_king), at(9.5, 47.5)},

    EntryRow{21, stage(quest::gems, Compare::at_most, 5, item::sapphire_dragon_gem),
             item(item::sapphire_dragon_gem), at(20.5, 18.5)},

    EntryRow{22, stage(quest::gems, Compare::below, 5, item::emerald_dragon_gem),
             item(item::emerald_dragon_gem), at_random(1)},

    EntryRow{24, first, object(Seraph::type_code), at(14.5, 13.5)},
    EntryRow{24, first, object(LightSphere::type_code), at(14.5, 6.5)},
    EntryRow{24, first, object(Priest::type_code), at_random(15)},

    EntryRow{26, first, {Kind::message, 0, "The acrid smell of burned flesh assaults your nostrils."}, {}},
    EntryRow{26, first, item(item::grimoire), at(7.0, 17.0)},
    EntryRow{26, first, item(item::healing_potion), at(8.0, 17.0, 2)},
    EntryRow{26, first, object(AirElemental::type_code), at(8.0, 16.0)},
    EntryRow{26, first, object(type::wraith), at(6.0, 16.0)},
    EntryRow{26, first, object(type::wraith), at(10.0, 16.0)},
};

// For the two limited kinds the test compares two truths: on a first visit, first gives true ==
// true and fits, while later gives false == true and does not. On a return both results turn
// round.
bool visit_fits(Visit visit, bool first_visit) {
    return visit == Visit::every || (visit == Visit::first) == first_visit;
}

// The stage is read afresh on each call, so a quest that has moved on since the last entry changes
// which rows apply.
bool stage_fits(When const& when) {
    int const s = quest_stages[when.quest];
    switch (when.compare) {
    case Compare::always:
        return true;
    case Compare::below:
        return s < when.stage;
    case Compare::at_most:
        return s <= when.stage;
    case Compare::equal:
        return s == when.stage;
    case Compare::at_least:
        return s >= when.stage;
    }
    // Reached only by a value outside the enumerators; such a row places nothing.
    return false;
}

// These are the kinds for which make_placement returns null, so the runner must sort them out
// before it builds objects.
bool is_text(What const& what) {
    return what.kind == Kind::message || what.kind == Kind::narration;
}

// A placement at its fixed place that collides would stand there without hit points: it goes to a
// free cell instead.
void place_fixed(TovixObject& object, int level, double x, double y) {
    // On success place_at has already called relocate, so nothing more is due. On failure it
    // leaves the object standing at the blocked coordinates, which the random placement below has
    // to replace.
    if (object.place_at(x, y)) return;
    log_warning("The level %d placement of type %d at (%g, %g) is blocked; it is placed at random.", level,
                object.get_type(), x, y);
    object.place_random();
}

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run of the
// program.
std::span<EntryRow const> entry_rows() {
    return rows;
}

int placements(EntryRow const& row, bool first_visit) {
    if (!visit_fits(row.when.visit, first_visit) || !stage_fits(row.when)) return 0;
    // A row without a place, such as a text, has the default 1 x 1 block and so counts as 1.
    int const count = row.where.random > 0 ? row.where.random : row.where.columns * row.where.rows;
    // The held kind need not be what the row places: the frost man king's row counts topaz gems,
    // so a player who carries one does not meet him there.
    int const held = row.when.held >= 0 ? Inventory::get_num(row.when.held) : 0;
    // With 4 beetle eggs held, the row of 10 places 6; with 12 held the difference is -2, and the
    // clamp makes it 0.
    return std::max(count - held, 0);
}

// The caller owns the result, which is in no list and has no place yet. An object row can also
// yield null, when its type code has no create function in the class table.
std::unique_ptr<TovixObject> make_placement(EntryRow const& row) {
    switch (row.what.kind) {
    case Kind::object:
        return TovixObject::create(row.what.code);
    case Kind::dying_drow:
        // Built directly because the class table holds no create function for this type.
        return std::make_unique<DyingDrow>();
    case Kind::item:
        return std::make_unique<InventoryObject>(row.what.code, 1);
    case Kind::corpse:
        return std::make_unique<Corpse>(row.what.code);
    case Kind::message:
    case Kind::narration:
        break;
    }
    return nullptr;
}

// The level must already be current, with its map and object list set, because placing tests
// collisions against those. The visited flag is not set here, so the caller has to set it after
// this call; set earlier, it would make a first visit look like a return.
void run_entry_script(int level) {
    bool const first_visit = !level_info[level].visited;
    for (EntryRow const& row : rows) {
        if (row.level != level) continue;
        // Taken once per row before anything is placed, so the count stays fixed while the loop
        // below runs.
        int const count = placements(row, first_visit);
        if (is_text(row.what)) {
            // A text is told at most once however large the count, and the last argument selects
            // the campaign's own box for a narration.
            if (count > 0) korvanthine::say(-1, row.what.text, row.what.kind == Kind::narration);
            continue;
        }
        for (int k = 0; k < count; ++k) {
            std::unique_ptr<TovixObject> made = make_placement(row);
            if (!made) continue;
            // Taken before the move below, which leaves made empty; from then on the list owns the
            // object and this reference is the way to reach it.
            TovixObject& object = *made;
            // Being linked before it is placed does no harm, since the collision test skips the
            // object itself. Solid objects from earlier rows and rounds are in the list too, so a
            // later one cannot land on them.
            objects[level].add(std::move(made));
            // In the 3 x 2 block at (2.5, 2.5), k = 4 gives column 4 % 3 = 1 and row 4 / 3 = 1, so
            // that coin goes to (3.5, 3.5).
            if (row.where.random > 0)
                object.place_random();
            else
                place_fixed(object, level, row.where.x_of(k), row.where.y_of(k));
        }
    }
}

} // namespace tavrenk::korvanthine::tovix
