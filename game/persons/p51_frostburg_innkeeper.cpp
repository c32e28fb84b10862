// Astard keeps the only inn of Frostburg: a night's rest for four gold.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Turns an undisguised player away before the greeting, then runs a menu of questions and lodging
// and ends with a farewell. Renting hands this record to Talk::rent_room.
Inn const room{4, "You realize that you don't have enough money.",
               "After a good night's rest, you feel much better.", "\"Good morning!\""};

} // namespace

void p51_frostburg_innkeeper(Talk& t) {
    if (!t.disguised()) return t.speak("\"I must be seeing things.\"");
    t.greet("\"Welcome, welcome!  Will you be staying the night?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Astard, son of Adien.\"");
        m.option(1, "Ask about job.", "\"I run this small inn.\"");
        m.option(2, "Ask about inn.",
                 "\"It's small because few people come to Frostburg.  But those who do all stay here.\"");
        // The price is spelled out here as text, so it must change together with the 4 in room.
        m.option(3, "Rent room (for 4 gold).", [&] { t.rent_room(room); });
    });
    t.farewell("\"May the road keep you safe.\"");
}

} // namespace tavrenk::korvanthine
