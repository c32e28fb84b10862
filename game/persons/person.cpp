/*
 * Ties a placed person to its row in the persons table and to its dialogue script, both found by
 * index. Interacting runs the script on a Talk bound to this person, so the flags it sets land in
 * the word that is saved. The script table is built on first use.
 */
#include "game/persons/person.hpp"

#include "core/save_load.hpp"
#include "game/persons/talk.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/record_reader.hpp"

#include <string>

namespace tavrenk::korvanthine {

namespace {

// Person(int) does not check its index, so each table lookup here asks this first.
bool in_table(int index) {
    return index >= 0 && index < num_persons;
}

} // namespace

Person::Person(int index_) : index(index_) {}

Person::Person(RecordReader& in, int version) : Object(in, version) {
    index = in.read_i32();
    flags = in.read_u32();
    // Level files and saved games come from outside; the table must never be read past.
    if (!in_table(index)) in.refuse("person index " + std::to_string(index) + " outside the persons table");
}

int Person::get_picture() const {
    return in_table(index) ? person_table[static_cast<std::size_t>(index)].picture : -1;
}

char const* Person::get_name(int index) {
    return in_table(index) ? person_table[static_cast<std::size_t>(index)].name : "";
}

void Person::interact() {
    // Needs a name: an unnamed temporary would be destroyed before the script ran.
    relative_mouse_pause const pause;
    if (!in_table(index)) return;
    if (PersonScript const script = person_scripts()[static_cast<std::size_t>(index)]) {
        Talk talk(*this);
        script(talk);
    }
}

bool Person::save(std::ostream& out) const {
    Object::save(out);
    // Index before flags, the order in which the constructor reads them.
    tavrenk::save(out, index);
    tavrenk::save(out, flags);
    return true;
}

PersonScripts& person_scripts() {
    static PersonScripts scripts = [] {
        // The braces set every entry to null, which interact takes as no script.
        PersonScripts all{};
        detail::add_scripts_00_19(all);
        detail::add_scripts_20_39(all);
        detail::add_scripts_40_59(all);
        detail::add_scripts_60_80(all);
        return all;
    }();
    return scripts;
}

} // namespace tavrenk::korvanthine
