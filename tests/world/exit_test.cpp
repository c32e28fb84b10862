/*
 * Checks in a child process that levels still in their slots at exit are destroyed together with
 * the objects they own.
 */
#include "game/world/level.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace tavrenk::korvanthine;

namespace {

// Says when it is deleted, on the standard output.
struct Loud : Object {
    // Writes straight to the descriptor, so the line needs no stream buffer to be flushed during
    // exit.
    ~Loud() override { [[maybe_unused]] auto const written = ::write(1, "gone\n", 5); }
    int get_type() const override { return 8; }
};

TEST(level_slots, are_deleted_with_their_objects_at_exit) {
    auto const child = test_support::run_capturing(1, [] {
        for (int slot : {5, 63}) {
            levels[slot] = std::make_unique<Level>(2, 2);
            levels[slot]->objects.add(new Loud);
        }
        levels[63]->objects.add(new Loud);
        std::exit(0);
    });
    EXPECT_EQ(child.status, 0);
    // One object in slot 5 and two in slot 63.
    EXPECT_EQ(child.text, "gone\ngone\ngone\n");
}

} // namespace
