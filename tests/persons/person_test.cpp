// Persons as world objects: their record, their place in the factory and the dispatch to scripts.
#include "core/exception.hpp"
#include "game/persons/person.hpp"
#include "game/world/record_reader.hpp"
#include "support/conversation_driver.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace persons_test;

namespace {

// A failed save is reported but does not end the test; the caller then compares whatever was
// written.
std::string record_of(Person const& person) {
    std::ostringstream out;
    EXPECT_TRUE(person.save(out));
    return out.str();
}

// Built byte by byte because the records are full of zeros, at which a string made from a plain
// literal would end.
std::string bytes(std::vector<int> const& values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(person, a_new_person_saves_as_header_index_and_flags) {
    Person const person(5);
    // 25 bytes: a header of one byte and two eight-byte doubles, all zero here, then the index and
    // the flags in four bytes each, lowest byte first, so 5 comes out as 5, 0, 0, 0.
    EXPECT_EQ(record_of(person), bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
                                        5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(person.get_picture(), 99);
    EXPECT_TRUE(person.is_solid());
    EXPECT_EQ(person.get_type(), 40);
    EXPECT_DOUBLE_EQ(person.get_radius(), 0.45);
}

TEST(person, the_record_against_python_struct) {
    Person person(80);
    person.x = 37.5;
    person.y = 2.25;
    // The top bit is set as well as low ones, so a mix-up of byte order changes the record.
    person.flags = 0x8000'0021;
    // The record mixes byte orders: '>' writes the header big-endian, '<' the index and flags
    // little-endian. Index 80 becomes 50000000 and the flags become 21000080. With either prefix
    // struct adds no padding.
    std::string const expected = test_support::run_command(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('>bdd', 0, 37.5, 2.25).hex() + "
        "struct.pack('<iI', 80, 0x80000021).hex())\"");
    std::string hex;
    // The unsigned type keeps bytes from 0x80 up positive; a negative value would index outside
    // the digits.
    for (unsigned char c : record_of(person))
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    EXPECT_EQ(hex, expected);
}

TEST(person, loads_through_the_factory_with_flags_and_position) {
    Person person(30);
    person.x = 37.5;
    person.y = 2.5;
    person.flags = 3;
    // save leaves out the type byte that the factory reads first, so it is put in front here: 0x28
    // is 40, the value of get_type.
    std::string const stored = std::string(1, '\x28') + record_of(person);
    RecordReader in(stored, "level");
    auto const loaded = Object::load(in, 106);
    ASSERT_NE(loaded, nullptr);
    // A cast to a reference throws if the factory made another type, which also fails the test.
    auto const& copy = dynamic_cast<Person const&>(*loaded);
    EXPECT_EQ(copy.index, 30);
    EXPECT_EQ(copy.flags, 3u);
    EXPECT_EQ(copy.x, 37.5);
    EXPECT_EQ(copy.y, 2.5);
    EXPECT_FALSE(copy.removed);
    EXPECT_EQ(copy.get_picture(), 555);
    // Nothing may be left over: the type byte and the 25 bytes of the record are all used up, or a
    // following object would be read from the wrong place.
    EXPECT_TRUE(in.at_end());
}

TEST(person, an_index_outside_the_table_is_refused) {
    // One below the table, one past its last row 80, and the largest int.
    for (int index : {-1, 81, 0x7FFF'FFFF}) {
        Person person(0);
        // Set after construction, so that save writes the bad index and the refusal has to come
        // from reading.
        person.index = index;
        std::string const stored = record_of(person);
        RecordReader in(stored, "saved3");
        try {
            Person const read(in, 106);
            ADD_FAILURE() << index << " was read";
        } catch (tavrenk::data_error const& e) {
            // The message has to name the source given to the reader, so that a bad file can be
            // found.
            EXPECT_NE(e.to_string().find("saved3"), std::string::npos) << e.to_string();
        }
    }
}

TEST(person, names_and_pictures_outside_the_table_are_empty) {
    EXPECT_EQ(Person::get_num_persons(), 81);
    EXPECT_STREQ(Person::get_name(0), "orc cook");
    EXPECT_STREQ(Person::get_name(80), "Frostburg gem merchant");
    EXPECT_STREQ(Person::get_name(81), "");
    EXPECT_STREQ(Person::get_name(-1), "");
    // The constructor takes an index outside the table; the lookup answers it with -1.
    EXPECT_EQ(Person(81).get_picture(), -1);
}

// Puts test scripts in place of the real ones while it lives.
class scripts_in_place {
public:
    // The copy is taken in the initializer, before the body empties the table; the other way round
    // there would be nothing to put back.
    scripts_in_place() : saved_(person_scripts()) { person_scripts().fill(nullptr); }
    ~scripts_in_place() { person_scripts() = saved_; }
    // A copy would write its saved table back a second time when it dies.
    scripts_in_place(scripts_in_place const&) = delete;
    scripts_in_place& operator=(scripts_in_place const&) = delete;

private:
    PersonScripts saved_;
};

// Lives outside the tests because the scripts are lambdas without captures; a test clears it
// before it counts on its contents.
std::vector<int> ran;

class dispatch : public talk_fixture {
protected:
    // As a member it is destroyed before the base fixture, so the real scripts are back by the
    // time that one is torn down.
    scripts_in_place scripts;
};

TEST_F(dispatch, each_person_runs_its_own_script_and_no_other) {
    for (int index : {0, 9, 10, 79, 80})
        person_scripts()[index] = [](Talk& t) { ran.push_back(t.person.index); };
    // 0, 9 and 80 have a script, 42 lies in the table without one, and 81 lies past its end; the
    // last two must run nothing and must not crash.
    for (int index : {0, 9, 80, 81, 42}) {
        ran.clear();
        add_person(index).interact();
        EXPECT_EQ(ran, index <= 80 && index != 42 ? std::vector<int>{index} : std::vector<int>{}) << index;
    }
}

TEST_F(dispatch, an_unscripted_person_shows_nothing) {
    conversation_driver talk;
    talk.talk_to(add_person(42));
    EXPECT_TRUE(talk.shown.empty());
}

TEST_F(dispatch, the_player_talks_to_the_person_ahead) {
    person_scripts()[7] = [](Talk& t) { ran.push_back(t.person.index); };
    ran.clear();
    add_person(7);
    // Set before update, which has to find the person and start the talk by itself; interact is
    // not called here.
    interact_flag = true;
    hero->update();
    EXPECT_EQ(ran, std::vector<int>{7});
}

} // namespace
