/*
 * Holds the table that turns a type code into the functions that read or make an object of that
 * class. A row's position is its code, and saved games store that code as the type byte, so moving
 * a row would make old records be read as another class. The rows of the common scheme also repeat
 * their position as a template argument, as the knight does with 9, and the two must stay equal.
 */
#include "game/tovix/creatures/casters.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"

#include <istream>

namespace tavrenk::korvanthine::tovix {
namespace {

// Needs a constructor of T that takes the stream. The type byte has been consumed by then, so T
// starts at the format byte, and an exception for damaged data passes through to the caller.
template <class T> std::unique_ptr<TovixObject> load_as(std::istream& in) {
    return std::make_unique<T>(in);
}
// Needs a default constructor of T. The new object is owned by the caller and stands in no list
// yet.
template <class T> std::unique_ptr<TovixObject> create_as() {
    return std::make_unique<T>();
}

} // namespace

// By type code.
constexpr std::array<ObjectClass, num_object_types> object_classes{{
    {"Dwarf", read_scheme_as<0>, make_scheme_as<0>},
    {"Innkeeper", load_as<Innkeeper>, create_as<Innkeeper>},
    {"Missile", load_as<Missile>, nullptr},
    {"Merchant1", load_as<Merchant1>, create_as<Merchant1>},
    {"DyingDrow", load_as<DyingDrow>, nullptr},
    {"Corpse", load_as<Corpse>, nullptr},
    {"Gnome", load_as<Gnome>, create_as<Gnome>},
    {"DrowWizard", load_as<DrowWizard>, create_as<DrowWizard>},
    {"InventoryObject", load_as<InventoryObject>, nullptr},
    {"Knight", read_scheme_as<9>, make_scheme_as<9>},
    {"Beetle", read_scheme_as<10>, make_scheme_as<10>},
    {"OrcKing", load_as<OrcKing>, create_as<OrcKing>},
    {"OrcShaman", load_as<OrcShaman>, create_as<OrcShaman>},
    {"OrcCook", load_as<OrcCook>, create_as<OrcCook>},
    {"DrowTeacher", load_as<DrowTeacher>, create_as<DrowTeacher>},
    {"Explosion", load_as<Explosion>, nullptr},
    {"DwarfKing", read_scheme_as<16>, make_scheme_as<16>},
    {"AirElemental", load_as<AirElemental>, create_as<AirElemental>},
    {"GridBug", read_scheme_as<18>, make_scheme_as<18>},
    {"Slime", read_scheme_as<19>, make_scheme_as<19>},
    {"Wraith", read_scheme_as<20>, make_scheme_as<20>},
    {"Ray", read_scheme_as<21>, make_scheme_as<21>},
    {"BlackRay", read_scheme_as<22>, make_scheme_as<22>},
    {"Dragon", load_as<Dragon>, create_as<Dragon>},
    {"DrowMaiden", load_as<DrowMaiden>, create_as<DrowMaiden>},
    {"DrowChild", load_as<DrowChild>, create_as<DrowChild>},
    {"Priest", load_as<Priest>, create_as<Priest>},
    {"FrostMan", read_scheme_as<27>, make_scheme_as<27>},
    {"FireBeetle", read_scheme_as<28>, make_scheme_as<28>},
    {"FrostManKing", read_scheme_as<29>, make_scheme_as<29>},
    {"Seraph", load_as<Seraph>, create_as<Seraph>},
    {"WhiteWraith", read_scheme_as<31>, make_scheme_as<31>},
    {"OliveSlime", read_scheme_as<32>, make_scheme_as<32>},
    {"LightSphere", load_as<LightSphere>, create_as<LightSphere>},
}};

} // namespace tavrenk::korvanthine::tovix
