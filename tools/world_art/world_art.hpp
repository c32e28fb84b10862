#pragma once
// The families of the world's pictures, each drawn from its catalogue entry; world_art.cpp names
// them in the table of routines.

#include "tools/pictures.hpp"

#include <cstdint>
#include <string>

namespace tools::world_art {

inline constexpr float pi = 3.14159265f;
inline constexpr float deg = pi / 180;

canvas figure(picture_entry const& e);
canvas texture(picture_entry const& e);
canvas item(picture_entry const& e);
canvas missile(picture_entry const& e);
canvas explosion(picture_entry const& e);
canvas object(picture_entry const& e);

// A feature of the wall-feature table drawn onto a wall face of material colour m.
void draw_wall_feature(canvas& c, std::string const& name, colour m, std::uint32_t seed);

} // namespace tools::world_art
