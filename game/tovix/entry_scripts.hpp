#pragma once
// What entering a level places before its random population: one table, a row per placement, that
// the level entry runs and the world's checks read.

#include <memory>
#include <span>

namespace tavrenk::korvanthine::tovix {

class TovixObject;

enum class Visit : unsigned char { every, first, later };
enum class Compare : unsigned char { always, below, at_most, equal, at_least };

// When a row places: on which visits, while a quest stage compares so with a value; a row with a
// held item places as many fewer as the player holds of that kind.
struct When {
    Visit visit = Visit::every;
    int quest = 0;
    Compare compare = Compare::always;
    int stage = 0;
    int held = -1;
};

// What a row places: an object of a type code, the dying brother (whom the factory does not make),
// an item kind lying on the floor with a count of 1, a corpse with that picture, or a text told in a
// plain box or in the campaign's own.
enum class Kind : unsigned char { object, dying_drow, item, corpse, message, narration };
struct What {
    Kind kind;
    int code = 0;
    char const* text = nullptr;
};

// Where a row places: at (x, y), over a block of columns x rows one tile apart from there, or
// `random` of them at free cells out of the player's sight.
struct Where {
    double x = 0;
    double y = 0;
    int columns = 1;
    int rows = 1;
    int random = 0;

    // The k-th place of a block, row after row.
    constexpr double x_of(int k) const { return x + k % columns; }
    constexpr double y_of(int k) const { return y + k / columns; }
};

struct EntryRow {
    int level;
    When when;
    What what;
    Where where;
};

std::span<EntryRow const> entry_rows();

// How many the row places now: 0 when it does not apply, from the quest stages and the inventory.
int placements(EntryRow const& row, bool first_visit);
// The object a row places, not linked; null for a text.
std::unique_ptr<TovixObject> make_placement(EntryRow const& row);
// Runs the level's rows on the current level, whose `visited` tells a first visit.
void run_entry_script(int level);

} // namespace tavrenk::korvanthine::tovix
