// Procedural pictures of the default data set, one recipe per catalogue line.
#pragma once

#include "tools/canvas.hpp"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace tools {

struct picture_entry {
    int number = 0;
    int width = 0, height = 0;
    bool transparent = false;
    std::string category, routine, description;
    std::map<std::string, std::string> params;

    std::string param(std::string const& key, std::string const& fallback = "") const;
    float number_param(std::string const& key, float fallback) const;
};

// Reads the picture catalogue (tab-separated, '#' starts a comment line).
std::vector<picture_entry> read_catalogue(std::string const& path);

// Draws one picture at its catalogued size.
canvas draw_picture(picture_entry const& e, font const& f);

// A drawing routine as the catalogue names it.
struct picture_routine {
    char const* name;
    canvas (*draw)(picture_entry const& e, font const& f);
};

// The shell's routines (frames, spell icons, title art, sky, compass) and the world's (figures,
// textures, items, effects), each art file's in one table; then the pictures that are not in the bank.
std::span<picture_routine const> shell_routines();
std::span<picture_routine const> world_routines();
canvas draw_icon(font const& f);
canvas draw_preview(std::string const& scene, std::string const& title, font const& f);

} // namespace tools
