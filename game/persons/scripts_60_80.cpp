// The scripts of persons 60 to 80; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine {

// An entry below needs only the declaration, so changing a dialogue in its own file does not touch
// this list.
void p60_hungry_guard(Talk&);
void p61_starsand_king(Talk&);
void p62_blaze(Talk&);
void p63_calesstra(Talk&);
void p64_shadow(Talk&);
void p65_drow_hunter(Talk&);
void p66_orc_in_inorilyrr(Talk&);
void p67_stupid_orc(Talk&);
void p68_worker_orc(Talk&);
void p69_red_dragon(Talk&);
void p70_outlaw_wizard(Talk&);
void p71_antique_seller(Talk&);
void p72_starsand_stone_merchant(Talk&);
void p73_boot_seller(Talk&);
void p74_big_orc(Talk&);
void p75_human_hunter(Talk&);
void p76_old_man(Talk&);
void p77_human_adventurer(Talk&);
void p78_vizier(Talk&);
void p79_blue_dragon(Talk&);
void p80_frostburg_gem_merchant(Talk&);

namespace detail {

// Runs last of the four groups when the table is built. The groups write separate ranges, so their
// order does not matter as long as each keeps to its own.
void add_scripts_60_80(PersonScripts& scripts) {
    scripts[60] = p60_hungry_guard;
    scripts[61] = p61_starsand_king;
    scripts[62] = p62_blaze;
    scripts[63] = p63_calesstra;
    scripts[64] = p64_shadow;
    scripts[65] = p65_drow_hunter;
    scripts[66] = p66_orc_in_inorilyrr;
    scripts[67] = p67_stupid_orc;
    scripts[68] = p68_worker_orc;
    scripts[69] = p69_red_dragon;
    scripts[70] = p70_outlaw_wizard;
    scripts[71] = p71_antique_seller;
    scripts[72] = p72_starsand_stone_merchant;
    scripts[73] = p73_boot_seller;
    scripts[74] = p74_big_orc;
    scripts[75] = p75_human_hunter;
    scripts[76] = p76_old_man;
    scripts[77] = p77_human_adventurer;
    scripts[78] = p78_vizier;
    scripts[79] = p79_blue_dragon;
    // The highest index written by any group, so num_persons must be at least 81. The array's
    // operator[] does no bounds check, and a smaller table would be written past its end.
    scripts[80] = p80_frostburg_gem_merchant;
}

} // namespace detail

} // namespace tavrenk::korvanthine
