// The scripts of persons 0 to 19; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine {

// These must match the definitions in name, parameter and namespace, or the program does not link.
void p00_orc_cook(Talk&);
void p01_drow_innkeeper(Talk&);
void p02_mana_potion_merchant(Talk&);
void p03_head_wizard(Talk&);
void p04_magic_teacher(Talk&);
void p05_orc_king(Talk&);
void p06_orc_shaman(Talk&);
void p07_enchantress(Talk&);
void p08_missionary(Talk&);
void p09_waiter(Talk&);
void p10_ring_merchant(Talk&);
void p11_healing_potion_merchant(Talk&);
void p12_seer(Talk&);
void p13_artificer(Talk&);
void p14_gemstone_dealer(Talk&);
void p15_smith(Talk&);
void p16_elementalist(Talk&);
void p17_naga_mage(Talk&);
void p18_minotaur_warrior(Talk&);
void p19_frogboy_janitor(Talk&);

namespace detail {

// Called once, while person_scripts builds its table. The position is the index stored in the
// person's record, so a function entered at the wrong number gives that person somebody else's
// dialogue. For example, index 5 makes Person::interact run p05_orc_king.
void add_scripts_00_19(PersonScripts& scripts) {
    scripts[0] = p00_orc_cook;
    scripts[1] = p01_drow_innkeeper;
    scripts[2] = p02_mana_potion_merchant;
    scripts[3] = p03_head_wizard;
    scripts[4] = p04_magic_teacher;
    scripts[5] = p05_orc_king;
    scripts[6] = p06_orc_shaman;
    scripts[7] = p07_enchantress;
    scripts[8] = p08_missionary;
    scripts[9] = p09_waiter;
    scripts[10] = p10_ring_merchant;
    scripts[11] = p11_healing_potion_merchant;
    scripts[12] = p12_seer;
    scripts[13] = p13_artificer;
    scripts[14] = p14_gemstone_dealer;
    scripts[15] = p15_smith;
    scripts[16] = p16_elementalist;
    scripts[17] = p17_naga_mage;
    scripts[18] = p18_minotaur_warrior;
    // The last of this range; index 20 belongs to add_scripts_20_39. Writing outside the range
    // would overwrite, or be overwritten by, another group's entry.
    scripts[19] = p19_frogboy_janitor;
}

} // namespace detail

} // namespace tavrenk::korvanthine
