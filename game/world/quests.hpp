#pragma once

namespace tavrenk::korvanthine::quest {

// The entries of `quest_stages` (state.hpp) by the story each follows. Unscoped so that a quest
// indexes the array and passes where an int is taken: `t.stage(quest::dagger)`.
enum index : int {
    // Calesstra's rescue, from Inorilyrr to the Celestial.
    main,
    // Membership of the magic guild in Inorilyrr.
    guild,
    // The portal of light and its key.
    portal,
    // The magic mirror of the beastman village.
    mirror,
    // Lena's mother in Mannheim.
    mother,
    // The road to Celestia and the relics of Saint Alarich.
    celestia,
    sun_spark,
    // The Sisters of Starsand and Blaze.
    sisters,
    // The jobs in the Starsand palace.
    palace_jobs,
    // The orc shaman's ceremonial dagger.
    dagger,
    // The red dragon's lesson in fire magic.
    fire_magic,
    // The ghost in the orcish mine.
    ghost,
    // The tales heard in the north, a set of bits.
    tales,
    // The musician's drum.
    drum,
};

} // namespace tavrenk::korvanthine::quest
