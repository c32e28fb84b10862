#include "game/world/player.hpp"

#include "game/items/inventory.hpp"
#include "game/shell/sound.hpp"
#include "game/world/state.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tavrenk::korvanthine {

namespace {
constexpr int full_health = 1000;
constexpr int base_mana = 100;
// The rings of mana, best first, and the maximum each gives.
constexpr std::array<std::pair<int, int>, 5> mana_rings{
    {{53, 250}, {52, 200}, {51, 170}, {50, 140}, {49, 120}}};
} // namespace

Player::Player() {
    player = this;
}

Player::~Player() {
    if (player == this) player = nullptr;
}

void Player::relocate() {
    place_listener(x, y, angle);
}

bool Player::heal(int n) {
    if (hit_points - pending_damage >= full_health) return false;
    pending_damage =
        n == 0 ? hit_points - full_health : std::max(hit_points - full_health, pending_damage - 10 * n);
    return true;
}

bool Player::restore_mana(int n) {
    int const most = get_max_mana();
    if (mana >= most) return false;
    mana = n != 0 && mana + n < most ? mana + n : most;
    return true;
}

int Player::get_max_mana() const {
    for (auto const& [ring, most] : mana_rings)
        if (Inventory::get_equipped_state(ring)) return most;
    return base_mana;
}

} // namespace tavrenk::korvanthine
