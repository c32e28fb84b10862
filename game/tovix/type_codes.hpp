#pragma once

namespace tavrenk::korvanthine::tovix::type {

// The second campaign's object classes by type code, the index of its class table
// (objects/object_classes.cpp) and the code a saved game stores for each object.
enum code : int {
    dwarf,
    innkeeper,
    missile,
    merchant,
    dying_drow,
    corpse,
    gnome,
    drow_wizard,
    inventory_object,
    knight,
    beetle,
    orc_king,
    orc_shaman,
    orc_cook,
    drow_teacher,
    explosion,
    dwarf_king,
    air_elemental,
    grid_bug,
    slime,
    wraith,
    ray,
    black_ray,
    dragon,
    drow_maiden,
    drow_child,
    priest,
    frost_man,
    fire_beetle,
    frost_man_king,
    seraph,
    white_wraith,
    olive_slime,
    light_sphere,
    count
};

} // namespace tavrenk::korvanthine::tovix::type
