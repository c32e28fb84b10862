// The scripts of persons 40 to 59; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine {

// Declared here because the definitions are in separate source files; a new script needs both its
// declaration and its entry below.
void p40_sky_bloom(Talk&);
void p41_blood_flame(Talk&);
void p42_earth_song(Talk&);
void p43_rain_storm(Talk&);
void p44_bird_dance(Talk&);
void p45_wave_singer(Talk&);
void p46_dream_mist(Talk&);
void p47_sun_spark(Talk&);
void p48_human_scholar(Talk&);
void p49_serving_girl(Talk&);
void p50_frostburg_dwarf(Talk&);
void p51_frostburg_innkeeper(Talk&);
void p52_lady_ilse(Talk&);
void p53_starsand_waitress(Talk&);
void p54_starsand_innkeeper(Talk&);
void p55_breeze(Talk&);
void p56_fortune_teller(Talk&);
void p57_starsand_guard(Talk&);
void p58_starsand_alchemist(Talk&);
void p59_head_servant(Talk&);

namespace detail {

// Fills twenty entries, one function for each person, with none shared. An entry left out would
// stay null from the table's initialisation, and interacting with that person would then do
// nothing, without any error.
void add_scripts_40_59(PersonScripts& scripts) {
    scripts[40] = p40_sky_bloom;
    scripts[41] = p41_blood_flame;
    scripts[42] = p42_earth_song;
    scripts[43] = p43_rain_storm;
    scripts[44] = p44_bird_dance;
    scripts[45] = p45_wave_singer;
    scripts[46] = p46_dream_mist;
    scripts[47] = p47_sun_spark;
    scripts[48] = p48_human_scholar;
    scripts[49] = p49_serving_girl;
    scripts[50] = p50_frostburg_dwarf;
    scripts[51] = p51_frostburg_innkeeper;
    scripts[52] = p52_lady_ilse;
    scripts[53] = p53_starsand_waitress;
    scripts[54] = p54_starsand_innkeeper;
    scripts[55] = p55_breeze;
    scripts[56] = p56_fortune_teller;
    scripts[57] = p57_starsand_guard;
    scripts[58] = p58_starsand_alchemist;
    // p59 at index 59: the number in the name and the position agree throughout this list, which
    // makes a misplaced entry easy to spot.
    scripts[59] = p59_head_servant;
}

} // namespace detail

} // namespace tavrenk::korvanthine
