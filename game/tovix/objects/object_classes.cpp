#include "game/tovix/characters/characters.hpp"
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

// By type code. The classes of the player's foes and friends join as they are written; until then
// their records cannot be read and `create` makes none of them.
constexpr std::array<ObjectClass, num_object_types> object_classes{{
    {"Dwarf", nullptr, nullptr},
    {"Innkeeper", load_as<Innkeeper>, create_as<Innkeeper>},
    {"Missile", load_as<Missile>, nullptr},
    {"Merchant1", load_as<Merchant1>, create_as<Merchant1>},
    {"DyingDrow", load_as<DyingDrow>, create_as<DyingDrow>},
    {"Corpse", load_as<Corpse>, nullptr},
    {"Gnome", nullptr, nullptr},
    {"DrowWizard", load_as<DrowWizard>, create_as<DrowWizard>},
    {"InventoryObject", load_as<InventoryObject>, nullptr},
    {"Knight", nullptr, nullptr},
    {"Beetle", nullptr, nullptr},
    {"OrcKing", load_as<OrcKing>, create_as<OrcKing>},
    {"OrcShaman", load_as<OrcShaman>, create_as<OrcShaman>},
    {"OrcCook", load_as<OrcCook>, create_as<OrcCook>},
    {"DrowTeacher", load_as<DrowTeacher>, create_as<DrowTeacher>},
    {"Explosion", load_as<Explosion>, nullptr},
    {"DwarfKing", nullptr, nullptr},
    {"AirElemental", nullptr, nullptr},
    {"GridBug", nullptr, nullptr},
    {"Slime", nullptr, nullptr},
    {"Wraith", nullptr, nullptr},
    {"Ray", nullptr, nullptr},
    {"BlackRay", nullptr, nullptr},
    {"Dragon", load_as<Dragon>, create_as<Dragon>},
    {"DrowMaiden", load_as<DrowMaiden>, create_as<DrowMaiden>},
    {"DrowChild", load_as<DrowChild>, create_as<DrowChild>},
    {"Priest", nullptr, nullptr},
    {"FrostMan", nullptr, nullptr},
    {"FireBeetle", nullptr, nullptr},
    {"FrostManKing", nullptr, nullptr},
    {"Seraph", nullptr, nullptr},
    {"WhiteWraith", nullptr, nullptr},
    {"OliveSlime", nullptr, nullptr},
    {"LightSphere", load_as<LightSphere>, create_as<LightSphere>},
}};

} // namespace tavrenk::korvanthine::tovix
