// Ornard, a scholar of holy relics in Frostburg, who tells where the Darkslayer's relics lie.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Opens the four relic questions, provided the Celestia quest has also reached stage 6.
constexpr std::uint32_t asked_about_relics = 0x02;
// Set by the Sword answer alone, which is where the name Sunbright comes up.
constexpr std::uint32_t heard_of_sunbright = 0x04;
// Set from three places, the Shield, the Armor and the Sunbright answers, as all three mention the
// city.
constexpr std::uint32_t heard_of_starsand = 0x08;
// Set by the Helmet answer and opens the question on how to reach the tomb.
constexpr std::uint32_t heard_of_tomb = 0x10;

} // namespace

// Flags work as a record of what the player has heard of, and each place becomes a question once
// an answer has named it. For example, the Sword answer opens Sunbright, whose answer opens
// Starsand.
void p48_human_scholar(Talk& t) {
    // Returns before the greeting and the menu, so without a disguise no flag or quest stage can
    // change here.
    if (!t.disguised()) return t.speak("\"Please, demon, don't kill me!\"");
    t.greet("\"Good day to you, friend.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"My name is Ornard.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am a scholar.  I study holy relics.\"");
                t.set_flag(asked_about_job);
            });
            // Either condition will do: a player already at stage 6 can ask about relics at once,
            // while one who comes earlier must first learn his trade.
            if (t.stage(quest::celestia) >= 6 || t.flag(asked_about_job))
                m.option(2, "Ask about relics.", [&] {
                    t.answer("\"Is there a relic that interests you?\"");
                    t.set_flag(asked_about_relics);
                });
            // Stricter than the test above. A player at stage 5 can hear the general answer, but
            // the named relics stay hidden until stage 6; the flag is kept, so they then show
            // without asking again.
            if (t.stage(quest::celestia) >= 6 && t.flag(asked_about_relics)) {
                m.option(3, "Ask about Sword of Saint Alarich the Darkslayer.", [&] {
                    t.answer("\"The Sword passed through several families, down to Ronrich the Warrior, "
                             "later sainted.  He fought the dark elves at Sunbright, and led his warriors "
                             "through the Dark Portal after the enemy.  They never returned.\"");
                    // Stage 7 opens the sword questions in the island village. The option can be
                    // chosen again later, so this relies on raise_stage not undoing further
                    // progress.
                    t.raise_stage(quest::celestia, 7);
                    t.set_flag(heard_of_sunbright);
                });
                m.option(4, "Ask about Shield of Saint Alarich the Darkslayer.", [&] {
                    t.answer("\"The royal family of Starsand has kept the shield for generations, locked "
                             "deep in the dungeons beneath their palace.\"");
                    // The Shield moves the quest on just as the Sword does, so either question is
                    // enough to reach stage 7.
                    t.raise_stage(quest::celestia, 7);
                    t.set_flag(heard_of_starsand);
                });
                // Unlike the Sword and the Shield, this answer and the Helmet's leave the quest
                // stage alone and record a place only.
                m.option(5, "Ask about Armor of Saint Alarich the Darkslayer.", [&] {
                    t.answer("\"An elite order of knights guards the armour.  They are based just north of "
                             "Starsand.\"");
                    t.set_flag(heard_of_starsand);
                });
                m.option(6, "Ask about Helmet of Saint Alarich the Darkslayer.", [&] {
                    t.answer("\"The helmet was buried with the Darkslayer, in his tomb.\"");
                    t.set_flag(heard_of_tomb);
                });
            }
            // The place questions test flags without a quest stage, but the flags are set behind
            // the relic menu or, for Starsand, by the Sunbright answer as well.
            if (t.flag(heard_of_sunbright))
                m.option(7, "Ask about Sunbright.", [&] {
                    t.answer("\"The ancient elven city of Sunbright lies in the Forest of Light, just west "
                             "of the road between Mannheim and Starsand.\"");
                    t.set_flag(heard_of_starsand);
                });
            if (t.flag(heard_of_starsand))
                m.option(8, "Ask about Starsand.", "\"Starsand lies at the southern end of the world.\"");
            if (t.flag(heard_of_tomb))
                m.option(9, "Ask about Darkslayer's tomb.",
                         "\"The tomb lies on an island in the lake just south of Mannheim.  Legend says "
                         "you can walk over the water to it, if you start exactly west of the tomb and "
                         "walk straight east.\"");
        },
        "Goodbye.");
    t.farewell("\"May the Creator watch over you.\"");
}

} // namespace tavrenk::korvanthine
