/*
 * Checks the stored form of objects against a Python script that reads and writes the same format
 * on its own. One test loads a list the script wrote, another has the script print a list saved
 * here, so an error made alike in save and load would still show. The last test builds records
 * byte by byte and expects data_error for values out of range and for data that stops inside a
 * record.
 */
#include "core/save_load.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "support/tools.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using namespace tovix_test;

std::string const script = TAVRENK_TOVIX_TEST_DIR "/object_records.py";

std::string script_output(std::string const& arguments) {
    return test_support::run_command("python3 " + script + " " + arguments);
}

// The cast is checked at run time, so a record read into the wrong class fails here. The reference
// borrows from the pointer and is good only while that object lives.
template <class T> T& as(std::unique_ptr<TovixObject> const& object) {
    auto* typed = dynamic_cast<T*>(object.get());
    EXPECT_NE(typed, nullptr);
    return *typed;
}

class object_records : public object_world {};

TEST_F(object_records, the_scripts_list_reads_into_the_classes) {
    test_support::temp_dir dir;
    std::string const file = (dir.path / "objects").string();
    script_output("write-objects " + file);
    std::istringstream in(test_support::read_file(file));

    // Each load takes one record off the same stream, so the blocks must follow the order the
    // script writes. A load that reads a byte too many or too few spoils the records after it.
    auto item = TovixObject::load(in);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->get_type(), 8);
    EXPECT_EQ(item->x, 1.5);
    EXPECT_EQ(item->y, 2.25);
    EXPECT_EQ(as<InventoryObject>(item).item, 85);
    EXPECT_EQ(as<InventoryObject>(item).count, 3);

    auto corpse = TovixObject::load(in);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->get_picture(), 77);
    EXPECT_EQ(corpse->y, 4.5);

    auto sphere = TovixObject::load(in);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->get_type(), 33);
    EXPECT_EQ(sphere->x, 10.5);

    auto missile = TovixObject::load(in);
    ASSERT_NE(missile, nullptr);
    auto const& m = as<Missile>(missile);
    EXPECT_EQ(m.x, 2.0);
    EXPECT_EQ(m.dx, 0.25);
    EXPECT_EQ(m.dy, -0.125);
    EXPECT_EQ(m.age, 7);
    EXPECT_EQ(m.type, 0) << "the record holds no type";

    auto explosion = TovixObject::load(in);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(as<Explosion>(explosion).type, 4);
    EXPECT_EQ(as<Explosion>(explosion).frame, 2);
    EXPECT_EQ(explosion->y, 7.5);

    // Null marks the end of the list, and the peek shows that no byte is left over.
    EXPECT_EQ(TovixObject::load(in), nullptr);
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST_F(object_records, our_records_read_back_in_the_script) {
    std::ostringstream out;
    // The type byte is written here because an object's save leaves it out: load needs the code
    // first to choose the class, and the object then reads the rest.
    auto write = [&](TovixObject& object, double x, double y) {
        object.x = x;
        object.y = y;
        tavrenk::save(out, static_cast<unsigned char>(object.get_type()));
        EXPECT_TRUE(object.save(out));
    };
    InventoryObject item(74, -2);
    write(item, 0.5, 1.5);
    Corpse corpse(-1);
    write(corpse, 2.5, 3.5);
    LightSphere sphere;
    write(sphere, 4.0, 5.0);
    Missile missile(3, 0, 0, 0, 0);
    missile.dx = 0.5;
    missile.dy = -0.75;
    missile.age = 12;
    write(missile, 6.25, 7.25);
    Explosion explosion(1);
    explosion.frame = 11;
    write(explosion, 8.5, 9.5);
    // The end byte closes the list; the script's last line, "trailing 0", confirms that nothing
    // follows it.
    tavrenk::save(out, static_cast<unsigned char>(255));

    test_support::temp_dir dir;
    std::string const file = dir.write("ours", out.str());
    EXPECT_EQ(script_output("read-objects " + file),
              "code 8 version 0 at 0.5 1.5 item 74 count -2\n"
              "code 5 version 0 at 2.5 3.5 picture -1\n"
              "code 33 version 0 at 4.0 5.0\n"
              "code 2 version 0 at 6.25 7.25 version 0 motion 0.5 -0.75 age 12\n"
              "code 15 version 0 at 8.5 9.5 type 1 frame 11\n"
              "trailing 0\n");
}

// The bytes of one stored object: the type byte, the base record and the class's fields.
std::string record(int code, double x, double y, std::string const& fields) {
    // The part before the fields takes 18 bytes: one for the code, one for version 0 and eight for
    // each coordinate.
    std::ostringstream out;
    tavrenk::save(out, static_cast<unsigned char>(code));
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    return out.str() + fields;
}

std::string ints(std::initializer_list<int> values) {
    std::ostringstream out;
    for (int v : values)
        tavrenk::save(out, v);
    return out.str();
}

TEST_F(object_records, damaged_records_are_refused) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    // The records are complete in length, so only the value can cause the refusal. Limits are
    // tried from both sides: explosion type 4 loads in the test above, while 5 and -1 must not.
    // 1e300 is finite, so a test for finite numbers alone would let it through.
    struct damage_case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"item kind 88", record(8, 1, 1, ints({88, 1}))},
        {"item kind -1", record(8, 1, 1, ints({-1, 1}))},
        {"explosion type 5", record(15, 1, 1, ints({5, 0}))},
        {"explosion type -1", record(15, 1, 1, ints({-1, 0}))},
        {"x not a number", record(5, nan, 1, ints({3}))},
        {"y infinite", record(33, 1, -inf, "")},
        {"x far beyond any map", record(33, 1e300, 1, "")},
    };
    for (auto const& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_THROW(TovixObject::load(in), tavrenk::data_error) << c.what;
    }
    // Every record of the sample list cut short at each byte: a record that has begun must end.
    std::string const whole = record(8, 1, 1, ints({3, 4})) + record(5, 1, 1, ints({3})) +
                              record(2, 1, 1, std::string(1, '\0') + std::string(16, '\0') + ints({1})) +
                              record(15, 1, 1, ints({0, 0})) + record(33, 1, 1, "");
    // Offsets where a record begins, each the sum of the lengths before it: the item has 18 + 8 =
    // 26 bytes, the corpse 18 + 4 = 22, the missile 18 + 1 + 16 + 4 = 39, the explosion 26 and the
    // sphere 18, 131 in total.
    std::size_t const starts[] = {0, 26, 48, 87, 113, whole.size()};
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::istringstream in(whole.substr(0, length));
        bool const at_start = std::find(std::begin(starts), std::end(starts), length) != std::end(starts);
        // A cut between records reads as a list that simply ends, so the loop stops on null. Any
        // other cut must throw: at length 30 the item loads, then the corpse has only 4 of its 22
        // bytes.
        try {
            while (TovixObject::load(in)) {
            }
            EXPECT_TRUE(at_start) << "cut at " << length << " was read as a whole list";
        } catch (tavrenk::data_error const&) {
            EXPECT_FALSE(at_start) << "cut at " << length << " between records was refused";
        }
    }
}

} // namespace
