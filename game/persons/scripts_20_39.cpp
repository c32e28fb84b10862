// The scripts of persons 20 to 39; each person's is in its own pNN_<name>.cpp beside this file,
// declared here and entered as `scripts[n] = pNN_name;`.
#include "game/persons/person.hpp"

namespace tavrenk::korvanthine {

void p20_naga_smith(Talk&);
void p21_demon_merchant(Talk&);
void p22_cyclops(Talk&);
void p23_wasp_child(Talk&);
void p24_bestial_gardener(Talk&);
void p25_peasant(Talk&);
void p27_peasant_child(Talk&);
void p28_egard(Talk&);
void p29_liedrid(Talk&);
void p30_liedrid_healed(Talk&);
void p31_witch(Talk&);
void p32_townsfolk(Talk&);
void p34_hawk(Talk&);
void p35_mace(Talk&);
void p36_kitty(Talk&);
void p37_weasel(Talk&);
void p38_seamstress(Talk&);
void p39_firebird(Talk&);

namespace detail {

void add_scripts_20_39(PersonScripts& scripts) {
    scripts[20] = p20_naga_smith;
    scripts[21] = p21_demon_merchant;
    scripts[22] = p22_cyclops;
    scripts[23] = p23_wasp_child;
    scripts[24] = p24_bestial_gardener;
    // The two peasants share one script, as the two townsfolk of Starsand do.
    scripts[25] = p25_peasant;
    scripts[26] = p25_peasant;
    scripts[27] = p27_peasant_child;
    scripts[28] = p28_egard;
    scripts[29] = p29_liedrid;
    scripts[30] = p30_liedrid_healed;
    scripts[31] = p31_witch;
    scripts[32] = p32_townsfolk;
    scripts[33] = p32_townsfolk;
    scripts[34] = p34_hawk;
    scripts[35] = p35_mace;
    scripts[36] = p36_kitty;
    scripts[37] = p37_weasel;
    scripts[38] = p38_seamstress;
    scripts[39] = p39_firebird;
}

} // namespace detail

} // namespace tavrenk::korvanthine
