// Ilrae teaches the guild's members three spells, and knows of the portals of Nunraema.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_travel = 0x01;
constexpr std::uint32_t asked_about_job = 0x02;

// Each price stands twice, once in the label the player reads and once in the last field, so
// change both together. The mask in the spells option below names the same three spells; a fourth
// lesson has to be added there too.
constexpr Lesson lessons[] = {
    {1, "Learn healing. (50 gold)", spell::healing, 50},
    {2, "Learn frost bolt. (100 gold)", spell::frost_bolt, 100},
    {3, "Learn stinking cloud. (200 gold)", spell::stinking_cloud, 200},
};

DealTexts const lesson_texts{
    "\"Which spell would you like to learn?\"",
    "Under Ilrae's guidance, you quickly master the spell.",
    "Unfortunately, you don't have enough gold.",
    "\"Very well.  Tell me if you change your mind.\"",
};

} // namespace

// Runs greeting, menu and farewell in that order. What the player asks opens further options: the
// job question unlocks the spells, the travel question unlocks Nunraema.
void p04_magic_teacher(Talk& t) {
    t.greet("\"Welcome to the library of the guild.  Can I help you?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"My name is Ilrae.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer("\"I do research, and I teach spells to the members of the guild.\"");
            t.set_flag(asked_about_job);
        });
        m.option(2, "Ask about guild.",
                 "\"The guild was founded by the sorceress Melaenil, over a thousand years ago.\"");
        if (t.flag(asked_about_job))
            m.option(3, "Ask about spells.", [&] {
                // Guild stages 0 and 1 are turned away here; teaching starts at stage 2.
                if (t.stage(quest::guild) <= 1)
                    t.answer("\"I teach only members of the guild.  If you wish to join, speak to Mounar.\"");
                else if (t.knows(spell::healing | spell::frost_bolt | spell::stinking_cloud))
                    t.answer("\"You have learned every spell I know how to teach.  There is nothing more I "
                             "can show you.\"");
                else
                    t.teach_spells(lessons, lesson_texts);
            });
        if (t.stage(quest::portal) > 0)
            m.option(4, "Ask about travel beyond this world.", [&] {
                t.answer("\"Long ago, the wizards of Nunraema built portals onto other worlds.  Soon after, "
                         "their city was destroyed, and their knowledge was lost with it.\"");
                // The travel option stays on offer at later portal stages, so plainly setting 2
                // would throw a player at stage 6 back. The move to 2 also ends Tamrae's questions
                // about worlds and key, which need a stage of 1 or less.
                t.raise_stage(quest::portal, 2);
                t.set_flag(asked_about_travel);
            });
        if (t.flag(asked_about_travel))
            m.option(5, "Ask about Nunraema.",
                     "\"The ruins of Nunraema lie south of Inorilyrr.  They say the place is haunted.\"");
    });
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
