#include "game/tovix/monsters/casters.hpp"
#include "game/tovix/monsters/species.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"

#include <istream>

namespace tavrenk::korvanthine::tovix {
namespace {

template <class T> std::unique_ptr<TovixObject> load_as(std::istream& in) {
    return std::make_unique<T>(in);
}
template <class T> std::unique_ptr<TovixObject> create_as() {
    return std::make_unique<T>();
}

} // namespace

// By type code. The classes of the player's friends join as they are written; until then their
// records cannot be read and `create` makes none of them.
constexpr std::array<ObjectClass, num_object_types> object_classes{{
    {"Dwarf", read_scheme_as<0>, make_scheme_as<0>},
    {"Innkeeper", nullptr, nullptr},
    {"Missile", load_as<Missile>, nullptr},
    {"Merchant1", nullptr, nullptr},
    {"DyingDrow", nullptr, nullptr},
    {"Corpse", load_as<Corpse>, nullptr},
    {"Gnome", load_as<Gnome>, create_as<Gnome>},
    {"DrowWizard", nullptr, nullptr},
    {"InventoryObject", load_as<InventoryObject>, nullptr},
    {"Knight", read_scheme_as<9>, make_scheme_as<9>},
    {"Beetle", read_scheme_as<10>, make_scheme_as<10>},
    {"OrcKing", nullptr, nullptr},
    {"OrcShaman", nullptr, nullptr},
    {"OrcCook", nullptr, nullptr},
    {"DrowTeacher", nullptr, nullptr},
    {"Explosion", load_as<Explosion>, nullptr},
    {"DwarfKing", read_scheme_as<16>, make_scheme_as<16>},
    {"AirElemental", load_as<AirElemental>, create_as<AirElemental>},
    {"GridBug", read_scheme_as<18>, make_scheme_as<18>},
    {"Slime", read_scheme_as<19>, make_scheme_as<19>},
    {"Wraith", read_scheme_as<20>, make_scheme_as<20>},
    {"Ray", read_scheme_as<21>, make_scheme_as<21>},
    {"BlackRay", read_scheme_as<22>, make_scheme_as<22>},
    {"Dragon", nullptr, nullptr},
    {"DrowMaiden", nullptr, nullptr},
    {"DrowChild", nullptr, nullptr},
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
