#include "core/log.hpp"
#include "game/persons/person.hpp"
#include "game/world/events.hpp"

namespace tavrenk::korvanthine {

namespace {

template <class Class> std::unique_ptr<Object> load_as(RecordReader& in, int version) {
    return std::make_unique<Class>(in, version);
}

// The classes by type code. Each row gets its reader and default maker when its class arrives;
// until then objects of that type cannot be read or made.
constexpr std::array<ObjectClass, num_object_types> classes{{
    {"Dwarf", nullptr, nullptr},           {"BlackWraith", nullptr, nullptr},
    {"Missile", nullptr, nullptr},         {"Monk", nullptr, nullptr},
    {"SaintAlarich", nullptr, nullptr},    {"Corpse", nullptr, nullptr},
    {"Gnome", nullptr, nullptr},           {"MasterMissionary", nullptr, nullptr},
    {"InventoryObject", nullptr, nullptr}, {"Knight", nullptr, nullptr},
    {"Beetle", nullptr, nullptr},          {"MannheimBishop", nullptr, nullptr},
    {"GrandInquisitor", nullptr, nullptr}, {"Abbot", nullptr, nullptr},
    {"BlackSlime", nullptr, nullptr},      {"Explosion", nullptr, nullptr},
    {"DwarfKing", nullptr, nullptr},       {"AirElemental", nullptr, nullptr},
    {"GridBug", nullptr, nullptr},         {"Slime", nullptr, nullptr},
    {"Wraith", nullptr, nullptr},          {"Ray", nullptr, nullptr},
    {"BlackRay", nullptr, nullptr},        {"Guard", nullptr, nullptr},
    {"SwampThing", nullptr, nullptr},      {"HighMonk", nullptr, nullptr},
    {"SupremeCreator", nullptr, nullptr},  {"FrostMan", nullptr, nullptr},
    {"FireBeetle", nullptr, nullptr},      {"FrostManKing", nullptr, nullptr},
    {"Seraph", nullptr, nullptr},          {"WhiteWraith", nullptr, nullptr},
    {"OliveSlime", nullptr, nullptr},      {"CreatedMonster", nullptr, nullptr},
    {"WoodSprite", nullptr, nullptr},      {"IceSprite", nullptr, nullptr},
    {"BlastSpore", nullptr, nullptr},      {"IceWizard", nullptr, nullptr},
    {"AngelStatue", nullptr, nullptr},     {"StinkingCloud", nullptr, nullptr},
    {"Person", load_as<Person>, nullptr},  {"FireElemental", nullptr, nullptr},
    {"DrowMonk", nullptr, nullptr},        {"OrcMonk", nullptr, nullptr},
    {"RedMonk", nullptr, nullptr},         {"WhiteKnight", nullptr, nullptr},
}};

} // namespace

std::array<ObjectClass, num_object_types> campaign_object_classes() {
    return classes;
}

// Missiles arrive with the creatures; until then a trap fires nothing.
std::unique_ptr<Object> create_missile(int type, double, double, double, double) {
    log_debug("No missile of type %d: missiles are not available yet.", type);
    return nullptr;
}

} // namespace tavrenk::korvanthine
