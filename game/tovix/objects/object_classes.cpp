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
    {"Innkeeper", nullptr, nullptr},
    {"Missile", load_as<Missile>, nullptr},
    {"Merchant1", nullptr, nullptr},
    {"DyingDrow", nullptr, nullptr},
    {"Corpse", load_as<Corpse>, nullptr},
    {"Gnome", nullptr, nullptr},
    {"DrowWizard", nullptr, nullptr},
    {"InventoryObject", load_as<InventoryObject>, nullptr},
    {"Knight", nullptr, nullptr},
    {"Beetle", nullptr, nullptr},
    {"OrcKing", nullptr, nullptr},
    {"OrcShaman", nullptr, nullptr},
    {"OrcCook", nullptr, nullptr},
    {"DrowTeacher", nullptr, nullptr},
    {"Explosion", load_as<Explosion>, nullptr},
    {"DwarfKing", nullptr, nullptr},
    {"AirElemental", nullptr, nullptr},
    {"GridBug", nullptr, nullptr},
    {"Slime", nullptr, nullptr},
    {"Wraith", nullptr, nullptr},
    {"Ray", nullptr, nullptr},
    {"BlackRay", nullptr, nullptr},
    {"Dragon", nullptr, nullptr},
    {"DrowMaiden", nullptr, nullptr},
    {"DrowChild", nullptr, nullptr},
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
