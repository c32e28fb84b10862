/*
 * Ties the numeric type codes of objects to the classes that implement them. Each table row holds
 * a name, a function that reads such an object from a record and one that makes a default object.
 * A row's position is its type code, so the order of the rows is part of the data format: saved
 * games store the code as a byte. The table is handed out as a whole, while missiles, which have
 * no default form, are built by a function of their own.
 */
#include "game/creatures/casters.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/special_casters.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/persons/person.hpp"
#include "game/world/events.hpp"

namespace tavrenk::korvanthine {

namespace {

// Gives a class's reading constructor the plain function form that a table row can point to, with
// the result held as an Object. The numbered readers in the table carry their own row's code, as
// in read_melee_as<9> for Knight in row 9; a row inserted higher up would put the two out of step.
template <class T> std::unique_ptr<Object> read_as(RecordReader& in, int version) {
    return std::make_unique<T>(in, version);
}
// The counterpart for making, usable only for a class with a default constructor. Rows for classes
// that get no default object, such as Corpse or Person, hold nullptr instead, so a caller must
// test the maker before calling it.
template <class T> std::unique_ptr<Object> make_as() {
    return std::make_unique<T>();
}

// The classes by type code. A row without a reader or maker has no class yet, or (the maker) no
// default object: objects of that type cannot be read, or be made by type code.
constexpr std::array<ObjectClass, num_object_types> classes{{
    {"Dwarf", read_melee_as<0>, make_melee_as<0>},
    {"BlackWraith", read_melee_as<1>, make_melee_as<1>},
    {"Missile", read_as<Missile>, nullptr},
    {"Monk", read_caster_as<3>, make_caster_as<3>},
    {"SaintAlarich", read_melee_as<4>, make_melee_as<4>},
    {"Corpse", read_as<Corpse>, nullptr},
    {"Gnome", read_gnome, make_gnome},
    {"MasterMissionary", read_caster_as<7>, make_caster_as<7>},
    {"InventoryObject", read_as<InventoryObject>, nullptr},
    {"Knight", read_melee_as<9>, make_melee_as<9>},
    {"Beetle", read_melee_as<10>, make_melee_as<10>},
    {"MannheimBishop", read_caster_as<11>, make_caster_as<11>},
    {"GrandInquisitor", read_caster_as<12>, make_caster_as<12>},
    {"Abbot", read_caster_as<13>, make_caster_as<13>},
    {"BlackSlime", read_melee_as<14>, make_melee_as<14>},
    {"Explosion", read_as<Explosion>, nullptr},
    {"DwarfKing", read_melee_as<16>, make_melee_as<16>},
    {"AirElemental", read_air_elemental, make_air_elemental},
    {"GridBug", read_melee_as<18>, make_melee_as<18>},
    {"Slime", read_melee_as<19>, make_melee_as<19>},
    {"Wraith", read_melee_as<20>, make_melee_as<20>},
    {"Ray", read_melee_as<21>, make_melee_as<21>},
    {"BlackRay", read_melee_as<22>, make_melee_as<22>},
    {"Guard", read_melee_as<23>, make_melee_as<23>},
    {"SwampThing", read_melee_as<24>, make_melee_as<24>},
    {"HighMonk", read_caster_as<25>, make_caster_as<25>},
    {"SupremeCreator", read_as<SupremeCreator>, make_as<SupremeCreator>},
    {"FrostMan", read_melee_as<27>, make_melee_as<27>},
    {"FireBeetle", read_melee_as<28>, make_melee_as<28>},
    {"FrostManKing", read_melee_as<29>, make_melee_as<29>},
    {"Seraph", read_as<Seraph>, make_as<Seraph>},
    {"WhiteWraith", read_melee_as<31>, make_melee_as<31>},
    {"OliveSlime", read_melee_as<32>, make_melee_as<32>},
    {"CreatedMonster", read_as<CreatedMonster>, nullptr},
    {"WoodSprite", read_wood_sprite, make_wood_sprite},
    {"IceSprite", read_ice_sprite, make_ice_sprite},
    {"BlastSpore", read_blast_spore, make_blast_spore},
    {"IceWizard", read_caster_as<37>, make_caster_as<37>},
    {"AngelStatue", read_as<AngelStatue>, make_as<AngelStatue>},
    {"StinkingCloud", read_as<StinkingCloud>, make_as<StinkingCloud>},
    {"Person", read_as<Person>, nullptr},
    {"FireElemental", read_fire_elemental, make_fire_elemental},
    {"DrowMonk", read_caster_as<42>, make_caster_as<42>},
    {"OrcMonk", read_caster_as<43>, make_caster_as<43>},
    {"RedMonk", read_caster_as<44>, make_caster_as<44>},
    {"WhiteKnight", read_melee_as<45>, make_melee_as<45>},
}};

} // namespace

// Returns a copy of the table, so changes a caller makes to it do not reach the rows here. The
// function pointers in the copy stay valid for the whole run.
std::array<ObjectClass, num_object_types> campaign_object_classes() {
    return classes;
}

// Stands in for the maker that the Missile row lacks, since a missile needs its position,
// direction and radius from the start. The type is passed on to the Missile constructor and is not
// looked up in the table here.
std::unique_ptr<Object> create_missile(int type, double x, double y, double direction, double radius) {
    return std::make_unique<Missile>(type, x, y, direction, radius);
}

} // namespace tavrenk::korvanthine
