// The guard of the palace dungeon's corridor: sees through no disguise but a sleeping potion.
#include "game/creatures/world_objects.hpp"
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int guard_drugged = 99;
constexpr int body_picture = 594;

// Where he stood, as a dying monster leaves its body.
void leave_body(Person const& guard) {
    auto* body = new Corpse(body_picture);
    body->x = guard.x;
    body->y = guard.y;
    curr_objects->add(body);
    if (!body->check_collisions()) body->relocate();
}

} // namespace

void p60_hungry_guard(Talk& t) {
    if (!t.disguised()) return t.speak("\"A demon in the palace!  You will not get past me, fiend.\"");
    if (!t.take(item::drugged_plate_of_fruit))
        return t.speak("\"All this standing guard makes a man so hungry.\"");
    t.narrate("The guard snatches the fruit and wolfs it down.  A moment later his eyes roll back, and "
              "the sleeping potion drops him to the floor.");
    t.set_stage(quest::palace_jobs, guard_drugged);
    t.leave();
    leave_body(t.person);
}

} // namespace tavrenk::korvanthine
