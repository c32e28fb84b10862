// SunSpark, the boy who ran away from the village into the forest.
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_name = 0x01;

// Where he waits in the village once sent home.
constexpr double home_x = 16.5, home_y = 26.5;

} // namespace

void p47_sun_spark(Talk& t) {
    bool going_home = false;
    t.greet("\"Hello.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", [&] {
                t.answer("\"My name is SunSpark.\"");
                t.set_flag(asked_name);
            });
            if (t.stage(quest::sun_spark) == 1 && t.flag(asked_name))
                m.option(1, "Tell SunSpark to go home.", [&] {
                    going_home = true;
                    t.end();
                });
        },
        "Goodbye.");
    if (!going_home) return t.farewell("\"Bye.\"");
    t.speak("\"I guess I should go back to the village.  Bye!\"");
    t.raise_stage(quest::sun_spark, 2);
    t.person.x = home_x;
    t.person.y = home_y;
}

} // namespace tavrenk::korvanthine
