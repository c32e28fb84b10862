// Torman, an old soldier at the inn of Starsand, and his story of the doom of Sunny Dale.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
constexpr std::uint32_t asked_about_stories = 0x02;
constexpr std::uint32_t asked_about_doom = 0x04;
constexpr std::uint32_t asked_about_eruption = 0x08;
constexpr std::uint32_t asked_about_elementals = 0x10;
constexpr std::uint32_t asked_about_flight = 0x20;

// The story, one question after another: each answer unlocks the next question.
struct Chapter {
    int id;
    char const* label;
    // The flag the question needs (0 for none) and the flag its answer sets (0 for none).
    std::uint32_t needs;
    std::uint32_t unlocks;
    char const* answer;
};

constexpr Chapter story[] = {
    {0, "Ask name.", 0, 0, "\"They call me Torman.\""},
    {1, "Ask about job.", 0, asked_about_job,
     "\"Once I was a soldier.  Now I sit around and tell stories.\""},
    {2, "Ask about stories.", asked_about_job, asked_about_stories,
     "\"Have you heard the story of the doom of Sunny Dale?\""},
    {3, "Ask about the doom of Sunny Dale.", asked_about_stories, asked_about_doom,
     "\"Sunny Dale was a small village to the north-east.  Some fifty years ago, a mountain near it "
     "exploded and buried it in ash.\""},
    {4, "Ask about volcanic erruption.", asked_about_doom, asked_about_eruption,
     "\"The villagers fled into the caves behind the village.  And then the fire elementals came out "
     "of the volcano.\""},
    {5, "Ask about fire elementals.", asked_about_eruption, asked_about_elementals,
     "\"A fire elemental trapped the people in the caves.  When their water ran out, they decided to "
     "flee.\""},
    {6, "Ask about flight from the caves.", asked_about_elementals, asked_about_flight,
     "\"All but old man Gornald fled through the dead forest.  The fire elementals killed most of them.  "
     "Only one young man survived.\""},
    {7, "Ask about survivor.", asked_about_flight, 0,
     "\"It was me.  I still hear the screams of my family.  When I reached Starsand, I became a "
     "soldier, to fight such monsters.\""},
    {8, "Ask about old man Gornald.", asked_about_flight, 0,
     "\"He locked himself in a cave with his gold and would not leave.  Most likely he died of thirst "
     "soon after.\""},
};

} // namespace

void p76_old_man(Talk& t) {
    t.greet("\"Hello, young one.\"");
    t.converse(
        [&](TalkMenu& m) {
            for (Chapter const& chapter : story)
                if (!chapter.needs || t.flag(chapter.needs))
                    m.option(chapter.id, chapter.label, [&t, &chapter] {
                        t.answer(chapter.answer);
                        t.set_flag(chapter.unlocks);
                    });
        },
        "Bye.");
    t.farewell("\"May the Creator watch over you.\"");
}

} // namespace tavrenk::korvanthine
