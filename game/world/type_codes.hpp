#pragma once

namespace tavrenk::korvanthine::type {

// The main campaign's object classes by type code, the index of the factory table
// (campaign/object_factory.cpp) and the code a saved game stores for each object.
enum code : int {
    dwarf,
    black_wraith,
    missile,
    monk,
    saint_alarich,
    corpse,
    gnome,
    master_missionary,
    inventory_object,
    knight,
    beetle,
    mannheim_bishop,
    grand_inquisitor,
    abbot,
    black_slime,
    explosion,
    dwarf_king,
    air_elemental,
    grid_bug,
    slime,
    wraith,
    ray,
    black_ray,
    guard,
    swamp_thing,
    high_monk,
    supreme_creator,
    frost_man,
    fire_beetle,
    frost_man_king,
    seraph,
    white_wraith,
    olive_slime,
    created_monster,
    wood_sprite,
    ice_sprite,
    blast_spore,
    ice_wizard,
    angel_statue,
    stinking_cloud,
    person,
    fire_elemental,
    drow_monk,
    orc_monk,
    red_monk,
    white_knight,
    count
};

} // namespace tavrenk::korvanthine::type
