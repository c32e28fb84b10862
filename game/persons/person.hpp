#pragma once

#include "game/persons/person_table.hpp"
#include "game/world/object.hpp"
#include "game/world/type_codes.hpp"

#include <array>
#include <cstdint>

namespace tavrenk::korvanthine {

class Talk;

// A talking character of the main campaign: stands still, blocks the way, cannot be hurt, and runs
// its script when the player interacts with it. Its record is the object header, the index and the
// flag word.
class Person : public Object {
public:
    static constexpr int type_code = type::person;

    // At (0, 0) with no flags; the caller places it and links it into a list.
    explicit Person(int index);
    // Reads a stored record; an index outside the persons table is refused with tavrenk::data_error.
    Person(RecordReader& in, int version);

    // The portrait of its table row; -1 for an index outside the table.
    int get_picture() const override;
    bool is_solid() const override { return true; }
    // Runs the person's script, with the mouse as a pointer for the whole talk.
    void interact() override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    static int get_num_persons() { return num_persons; }
    // The table's name; "" outside the table.
    static char const* get_name(int index);

    // The row of the persons table.
    std::int32_t index;
    // Bits the script sets as the player hears its topics and moves its story on; saved with it.
    std::uint32_t flags = 0;
};

// A person's dialogue: the whole conversation, on the toolkit of talk.hpp.
using PersonScript = void (*)(Talk& talk);
using PersonScripts = std::array<PersonScript, num_persons>;

// The scripts by person index, filled on first use; a person without a script says nothing.
PersonScripts& person_scripts();

namespace detail {

// Each fills the entries of its own range of persons; defined in scripts_<first>_<last>.cpp beside
// the persons' own files.
void add_scripts_00_19(PersonScripts& scripts);
void add_scripts_20_39(PersonScripts& scripts);
void add_scripts_40_59(PersonScripts& scripts);
void add_scripts_60_80(PersonScripts& scripts);

} // namespace detail

} // namespace tavrenk::korvanthine
