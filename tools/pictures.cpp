/*
 * Turns catalogue rows into entries and entries into canvases. read_catalogue splits the rows with
 * the helpers of tools/table.hpp and checks size and order; draw_picture finds the entry's routine
 * by name, runs it and checks what comes back. An unknown routine or a canvas of another size than
 * catalogued throws std::runtime_error.
 */
#include "tools/pictures.hpp"
#include "tools/table.hpp"

#include <cstdio>
#include <stdexcept>

namespace tools {

std::string picture_entry::param(std::string const& key, std::string const& fallback) const {
    auto const it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// The fallback covers a missing key alone: a value that is present but does not begin with a
// number makes std::stof throw.
float picture_entry::number_param(std::string const& key, float fallback) const {
    auto const it = params.find(key);
    return it == params.end() ? fallback : std::stof(it->second);
}

std::vector<picture_entry> read_catalogue(std::string const& path) {
    std::vector<picture_entry> entries;
    for (auto const& row : read_table(path, 7)) {
        auto const& fields = row.fields;
        auto const where = path + ":" + std::to_string(row.line);
        picture_entry e;
        e.number = std::stoi(fields[0]);
        e.category = fields[1];
        if (std::sscanf(fields[2].c_str(), "%dx%d", &e.width, &e.height) != 2)
            throw std::runtime_error(where + ": bad size " + fields[2]);
        e.transparent = fields[3] == "yes";
        e.routine = fields[4];
        e.params = parse_settings(fields[5], where);
        e.description = fields[6];
        // Counting starts at 0, so the third entry must carry number 2, and a picture's number is
        // also its index in the result.
        if (e.number != static_cast<int>(entries.size()))
            throw std::runtime_error(where + ": pictures must be listed in order");
        entries.push_back(std::move(e));
    }
    return entries;
}

canvas draw_picture(picture_entry const& e, font const& f) {
    picture_routine const* routine = nullptr;
    // There is no break, so the last match wins: a world routine would override a shell routine of
    // the same name.
    for (auto const table : {shell_routines(), world_routines()})
        for (auto const& r : table)
            if (e.routine == r.name) routine = &r;
    if (!routine)
        throw std::runtime_error("picture " + std::to_string(e.number) + ": unknown routine " + e.routine);
    canvas c = routine->draw(e, f);
    if (c.width() != e.width || c.height() != e.height)
        throw std::runtime_error("picture " + std::to_string(e.number) + " drawn at the wrong size");
    if (!e.transparent)
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                c.at(x, y).a = 1;
    return c;
}

} // namespace tools
