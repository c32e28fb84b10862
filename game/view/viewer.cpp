/*
 * Gathers the player's values for display: a template copies the fields both campaigns share, and
 * each public function then adds its own campaign's. The two mana fields are filled only for the
 * main campaign.
 */
#include "game/view/viewer.hpp"

#include "game/tovix/player/player.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {
namespace {

// What both campaigns' players have alike.
template <class Hero> Viewer view_from(Hero const& hero) {
    Viewer v;
    v.x = hero.x;
    v.y = hero.y;
    v.angle = hero.angle;
    v.hit_points = hero.hit_points;
    v.known_spells = hero.known_spells;
    return v;
}

} // namespace

std::optional<Viewer> korvanthine_viewer() {
    if (!player) return std::nullopt;
    Viewer v = view_from(*player);
    v.mana = player->mana;
    v.max_mana = player->get_max_mana();
    v.selected_spell = player->selected_spell;
    return v;
}

std::optional<Viewer> tovix_viewer() {
    // The cast yields null both for a missing player and for an object of another class, so one
    // test covers both.
    auto const* hero = dynamic_cast<tovix::Player const*>(tovix::player);
    if (!hero) return std::nullopt;
    Viewer v = view_from(*hero);
    v.selected_spell = hero->spell;
    return v;
}

} // namespace tavrenk::korvanthine
