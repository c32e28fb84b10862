// Every species' pictures by state and counter, and the wraiths' bobbing.
#include "tovix/species_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;

struct picture_case {
    int type, state, counter, picture;
};

// clang-format off
picture_case const pictures[] = {
    // Dwarf
    {0, 0, 7, 2}, {0, 1, 5, 30}, {0, 1, 10, 2}, {0, 1, 15, 32}, {0, 2, 12, 16}, {0, 2, 25, 14}, {0, 3, 4, 33},
    {0, 4, 29, 35},
    // Knight
    {9, 0, 0, 74}, {9, 1, 17, 85}, {9, 2, 35, 78}, {9, 3, 0, 78}, {9, 4, 39, 81},
    // Beetle: no flinch of its own
    {10, 0, 0, 86}, {10, 1, 5, 88}, {10, 2, 14, 91}, {10, 3, 9, 86}, {10, 4, 20, 94},
    // DwarfKing
    {16, 0, 0, 29}, {16, 1, 5, 31}, {16, 1, 15, 36}, {16, 2, 7, 119}, {16, 3, 0, 122}, {16, 4, 10, 123},
    // GridBug
    {18, 0, 0, 143}, {18, 1, 9, 145}, {18, 2, 10, 148}, {18, 3, 0, 149}, {18, 4, 35, 152},
    // Slime: the swing rises and sinks
    {19, 0, 0, 157}, {19, 1, 5, 158}, {19, 2, 14, 161}, {19, 2, 20, 160}, {19, 2, 25, 159}, {19, 3, 0, 162},
    {19, 4, 29, 164},
    // OliveSlime: reviving and as a puddle
    {32, 0, 0, 316}, {32, 1, 5, 317}, {32, 2, 10, 320}, {32, 3, 0, 321}, {32, 4, 15, 322}, {32, 5, 0, 323},
    {32, 5, 25, 321}, {32, 7, 150, 324},
    // Wraith and WhiteWraith: the claw from the fifth update to the ninth
    {20, 0, 0, 166}, {20, 1, 5, 167}, {20, 2, 4, 168}, {20, 2, 5, 169}, {20, 2, 9, 169}, {20, 2, 10, 168},
    {20, 3, 0, 170}, {20, 4, 9, 170},
    {31, 0, 0, 325}, {31, 2, 7, 328}, {31, 2, 12, 327}, {31, 3, 0, 329}, {31, 4, 5, 329},
    // Ray
    {21, 0, 5, 180}, {21, 0, 10, 179}, {21, 2, 11, 255}, {21, 2, 12, 256}, {21, 2, 17, 255}, {21, 2, 24, 254},
    {21, 3, 0, 257}, {21, 4, 20, 259},
    // BlackRay
    {22, 0, 5, 182}, {22, 1, 10, 181}, {22, 2, 14, 263}, {22, 3, 5, 182}, {22, 4, 20, 181},
    // FrostMan: the arm raised and brought down
    {27, 0, 0, 222}, {27, 1, 5, 223}, {27, 1, 15, 224}, {27, 2, 0, 222}, {27, 2, 5, 225}, {27, 2, 10, 226},
    {27, 2, 15, 227}, {27, 2, 20, 226}, {27, 2, 25, 225}, {27, 2, 30, 227}, {27, 3, 0, 228}, {27, 4, 12, 230},
    // FireBeetle
    {28, 0, 0, 236}, {28, 1, 5, 238}, {28, 2, 10, 241}, {28, 3, 0, 242}, {28, 4, 20, 248},
    // FrostManKing: by fours
    {29, 0, 0, 222}, {29, 1, 4, 223}, {29, 1, 12, 224}, {29, 2, 4, 225}, {29, 2, 20, 225}, {29, 2, 24, 227},
    {29, 4, 10, 230},
    // Gnome: fading out and in while vanishing
    {6, 0, 0, 185}, {6, 1, 0, 264}, {6, 1, 5, 185}, {6, 1, 10, 265}, {6, 2, 3, 186}, {6, 3, 0, 271},
    {6, 4, 10, 268}, {6, 5, 0, 273}, {6, 5, 29, 282}, {6, 5, 30, 281}, {6, 5, 59, 272},
    // AirElemental
    {17, 0, 3, 127}, {17, 1, 11, 129}, {17, 4, 49, 140},
    // Priest
    {26, 0, 0, 10}, {26, 1, 33, 10}, {26, 2, 4, 109}, {26, 2, 5, 110}, {26, 2, 9, 110}, {26, 2, 10, 109},
    {26, 3, 0, 111}, {26, 4, 24, 215},
    // Seraph
    {30, 0, 0, 311}, {30, 1, 15, 314}, {30, 2, 10, 305}, {30, 3, 0, 315}, {30, 6, 19, 310}, {30, 4, 79, 339},
    {30, 4, 80, 340}, {30, 4, 114, 346},
};
// clang-format on

TEST(species_pictures, follow_state_and_counter) {
    for (auto const& c : pictures) {
        auto made = TovixObject::create(c.type);
        auto& m = dynamic_cast<SpeciesMonster&>(*made);
        m.state = c.state;
        m.counter = c.counter;
        EXPECT_EQ(m.get_picture(), c.picture) << c.type << " in " << c.state << " at " << c.counter;
        // A stored count below 0 shows the picture of 0.
        int const at_zero = (m.counter = 0, m.get_picture());
        m.counter = -7;
        EXPECT_EQ(m.get_picture(), at_zero) << c.type << " in " << c.state;
    }
}

TEST(species_pictures, wraiths_bob_by_a_tenth_of_a_tile) {
    int const saved = shared::curr_frame;
    for (int frame : {0, 10, 47}) {
        shared::curr_frame = frame;
        for (int type : {20, 31})
            EXPECT_DOUBLE_EQ(TovixObject::create(type)->get_z(), 0.5 + 0.1 * std::sin(0.1 * frame)) << type;
        EXPECT_EQ(TovixObject::create(21)->get_z(), 0.5);
    }
    shared::curr_frame = saved;
}

} // namespace
