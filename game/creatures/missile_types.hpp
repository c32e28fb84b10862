/*
 * Constant tables for missiles and explosions, looked up by type number. One missile type indexes
 * both missile_types and missile_explosions, whose value in turn indexes explosion_types: missile
 * type 2 gives explosion 1, the row starting with 154.
 */
#pragma once

#include <array>

namespace tavrenk::korvanthine {

struct MissileType {
    int picture;
    int frames;
    double size;
    int damage;
    int damage_kind;
    // Tiles per update.
    double speed;
};

struct ExplosionType {
    int picture;
    int frames;
    int ticks_per_frame;
    double size;
};

// A table with more rows than its count fails to compile, but one with fewer is silently filled up
// with zeros.
inline constexpr int num_missile_types = 11;
inline constexpr int num_explosion_types = 7;

inline constexpr std::array<MissileType, num_missile_types> missile_types{{
    {9, 1, 0.1, 7, 1, 0.4},
    {130, 3, 0.1, 7, 2, 0.3},
    {141, 2, 0.5, 20, 5, 0.2},
    {61, 1, 0.25, 16, 4, 0.2},
    {209, 1, 0.1, 10, 6, 0.4},
    {330, 2, 0.1, 25, 6, 0.4},
    {355, 2, 0.1, 5, 4, 0.5},
    {130, 3, 0.5, 25, 2, 0.2},
    {377, 2, 0.1, 25, 1, 0.4},
    {647, 2, 0.5, 50, 6, 0.2},
    {721, 2, 0.1, 3, 7, 0.4},
}};

// The explosion a missile leaves where it strikes, -1 for none.
inline constexpr std::array<int, num_missile_types> missile_explosions{2, 0, 1, 3, 4, -1, 3, 5, 2, 6, -1};

inline constexpr std::array<ExplosionType, num_explosion_types> explosion_types{{
    {133, 3, 3, 0.1},
    {154, 3, 5, 0.5},
    {171, 3, 5, 0.1},
    {216, 2, 5, 0.25},
    {209, 1, 5, 0.1},
    {133, 3, 3, 0.5},
    {649, 3, 5, 0.5},
}};

} // namespace tavrenk::korvanthine
