#include "game/view/viewer.hpp"

#include "game/world/player.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

std::optional<Viewer> get_viewer(bool second_campaign) {
    // The second campaign has no player object to read yet.
    if (second_campaign || !player) return std::nullopt;
    Viewer v;
    v.x = player->x;
    v.y = player->y;
    v.angle = player->angle;
    v.hit_points = player->hit_points;
    v.mana = player->mana;
    v.max_mana = player->get_max_mana();
    v.known_spells = player->known_spells;
    v.selected_spell = player->selected_spell;
    return v;
}

} // namespace tavrenk::korvanthine
