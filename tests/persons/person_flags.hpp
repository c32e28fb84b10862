/*
 * Gives tests names for single bits of a person's flags, so that they can set or check what a
 * script remembers without bare numbers. Each person has a namespace of their own, and bits are
 * numbered afresh from 0x01 in each, so a constant means something only for the person whose
 * namespace it comes from. Several are combined with |. Being inline constants, they can be
 * included in many test sources without clashing definitions.
 */
#pragma once
// The bits each person's script keeps in its flags, as saved games hold them, by script name.

#include <cstdint>

namespace persons_test {

namespace orc_cook {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_eggs = 0x02;
}
namespace head_wizard {
inline constexpr std::uint32_t introduced = 0x01, asked_about_joining = 0x02;
}
namespace magic_teacher {
// The job question is 0x02 here but 0x01 for the orc cook, so equal names do not mean equal bits.
inline constexpr std::uint32_t asked_about_travel = 0x01, asked_about_job = 0x02;
}
namespace orc_shaman {
inline constexpr std::uint32_t asked_about_job = 0x01;
}
namespace enchantress {
inline constexpr std::uint32_t asked_about_activation = 0x01;
}
namespace artificer {
// The six bits together make 0x3f; a seventh would have to be 0x40 to leave these unchanged.
inline constexpr std::uint32_t asked_about_guild = 0x01, told_about_statue = 0x02, told_about_portal = 0x04,
                               gave_book = 0x08, showed_amulet = 0x10, gave_topaz = 0x20;
}
namespace naga_mage {
inline constexpr std::uint32_t asked_name = 0x01, asked_for_mirror = 0x02, asked_about_experiment = 0x04;
}
namespace cyclops {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_music = 0x02;
}
namespace peasant_child {
inline constexpr std::uint32_t asked_name = 0x01, asked_why_crying = 0x02, asked_about_priests = 0x04,
                               asked_about_creator = 0x08;
}
namespace liedrid {
inline constexpr std::uint32_t said_lena_sent_you = 0x01;
}
namespace liedrid_healed {
// This shares the value 0x01 with the bit in liedrid, under another meaning, so the namespace must
// match the script in use.
inline constexpr std::uint32_t asked_about_celestia = 0x01;
}
namespace witch {
inline constexpr std::uint32_t told_about_quest = 0x01, asked_for_help = 0x02, gave_mirror = 0x04;
}
namespace seamstress {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_disguise = 0x02;
}
namespace firebird {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_spells = 0x02;
}
namespace wave_singer {
inline constexpr std::uint32_t asked_about_sword = 0x01;
}
namespace dream_mist {
inline constexpr std::uint32_t saw_sword = 0x01, explained_practice = 0x02;
}
namespace sun_spark {
inline constexpr std::uint32_t asked_name = 0x01;
}
namespace human_scholar {
// Having heard of both sunbright and starsand, for example, is 0x04 | 0x08 = 0x0c.
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_relics = 0x02, heard_of_sunbright = 0x04,
                               heard_of_starsand = 0x08, heard_of_tomb = 0x10;
}
namespace serving_girl {
inline constexpr std::uint32_t asked_about_tarag = 0x01, asked_about_treasure = 0x02;
}
namespace frostburg_dwarf {
// Tarag is 0x08 here and 0x01 for the serving girl.
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_karrakor = 0x02,
                               asked_about_entrance = 0x04, asked_about_tarag = 0x08;
}
namespace breeze {
inline constexpr std::uint32_t asked_about_entry = 0x01, asked_about_task = 0x02;
}
namespace shadow {
inline constexpr std::uint32_t asked_about_help = 0x01;
}
namespace drow_hunter {
inline constexpr std::uint32_t asked_about_job = 0x01;
}
namespace orc_in_inorilyrr {
inline constexpr std::uint32_t asked_name = 0x01;
}
namespace red_dragon {
inline constexpr std::uint32_t asked_about_fire_magic = 0x01;
}
namespace outlaw_wizard {
inline constexpr std::uint32_t introduced = 0x01;
}
namespace big_orc {
inline constexpr std::uint32_t asked_about_job = 0x01;
}
namespace human_hunter {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_hunting = 0x02, asked_about_ice_men = 0x04;
}
namespace old_man {
// Every value is a separate power of two, so any combination can be told apart: job and flight
// alone give 0x21.
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_stories = 0x02, asked_about_doom = 0x04,
                               asked_about_eruption = 0x08, asked_about_elementals = 0x10,
                               asked_about_flight = 0x20;
}
namespace human_adventurer {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_quest = 0x02, asked_about_monks = 0x04,
                               showed_book = 0x08;
}
namespace blue_dragon {
inline constexpr std::uint32_t asked_about_job = 0x01, asked_about_magic_items = 0x02;
}

} // namespace persons_test
