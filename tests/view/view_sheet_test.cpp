// The shots of the view sheet: every level style, every creature at three distances and rows
// of items, missiles, explosions and objects, drawn through OpenGL. Each must show its pictures:
// a creature must change what the empty hall shows near, middle and far. The view_sheet target
// runs this with TAVRENK_VIEW_SHOTS and lays the shots out for people to look at.
#include "view/view_fixture.hpp"

#include <algorithm>
#include <string_view>

using namespace tavrenk::korvanthine;

namespace {

// The pictures a level is built from; no_picture as ceiling leaves it open to the sky.
struct Textures {
    int wall, floor, ceiling, pillar;
};

struct Style {
    std::string_view name;
    int type, fog;
    Textures textures;
    int door, feature;
};

constexpr int sky = Level::no_picture;

// One place of each kind the worlds are built of, with a door ahead and a marked wall on the left.
constexpr Style styles[] = {
    {"dungeon", 0, 10, {384, 386, 387, 883}, 388, 404},
    {"cave", 0, 10, {411, 413, 414, 417}, 418, 415},
    {"drow_city", 0, 10, {419, 422, 423, 429}, 421, 420},
    {"drow_town", 0, 10, {8, 5, 6, 3}, 20, 27},
    {"mine", 0, 10, {439, 440, 441, 442}, 443, 436},
    {"mushrooms", 5, 12, {431, 430, 434, 432}, 579, 435},
    {"town", 1, 10, {457, 459, sky, 480}, 460, 458},
    {"church", 0, 10, {461, 464, 465, 466}, 463, 462},
    {"swamp", 2, 9, {572, 574, sky, 577}, 579, 578},
    {"frostburg", 3, 10, {451, 452, sky, 472}, 454, 453},
    {"desert", 4, 14, {488, 490, sky, 500}, 498, 489},
    {"palace", 0, 10, {493, 495, 497, 501}, 498, 494},
    {"fire", 6, 10, {706, 709, 712, 714}, 713, 707},
    {"temple", 0, 10, {628, 629, 630, 639}, 631, 636},
    {"mountain", 3, 10, {660, 661, sky, 866}, 646, 662},
    {"ruins", 2, 10, {788, 791, 793, 883}, 792, 789},
};

struct Species {
    std::string_view name;
    int picture;
    double size = 0.45, z = 0.5;
    bool half = false;
};

// The idle picture of each species, drawn as the game draws it.
constexpr Species species[] = {
    {"dwarf", 2},
    {"dwarf_king", 29},
    {"knight", 821},
    {"white_knight", 74, 0.45, 0.5, true},
    {"beetle", 86},
    {"grid_bug", 143},
    {"slime", 157},
    {"olive_slime", 316},
    {"black_slime", 608},
    {"wraith", 166, 0.45, 0.5, true},
    {"white_wraith", 325, 0.45, 0.5, true},
    {"black_wraith", 392, 0.45, 0.5, true},
    {"ray", 179},
    {"black_ray", 181},
    {"frost_man", 222},
    {"fire_beetle", 236},
    {"guard", 581},
    {"swamp_thing", 596},
    {"monk", 517},
    {"drow_monk", 756},
    {"orc_monk", 772},
    {"red_monk", 800},
    {"ice_wizard", 726},
    {"master_monk", 533},
    {"air_elemental", 126},
    {"fire_elemental", 481},
    {"gnome", 185},
    {"seraph", 311},
    {"supreme_creator", 209},
    {"wood_sprite", 685, 0.2},
    {"ice_sprite", 695, 0.2},
    {"blast_spore", 716, 0.1},
    {"priest", 848},
};

struct Group {
    std::string_view name;
    std::array<int, 10> pictures;
    double size, z, ahead;
    bool half = false;
};

// Things the view shows at their own sizes, a row of each at one distance; -1 leaves a place free.
constexpr Group groups[] = {
    {"items_on_the_floor", {44, 45, 46, 65, 107, 353, 383, 568, 569, 622}, 0.1, 0.9, 2.2},
    {"missiles", {9, 61, 130, 141, 209, 330, 355, 377, 647, 721}, 0.1, 0.5, 2.0},
    {"explosions", {133, 134, 135, 154, 171, 173, 216, 649, 651, 217}, 0.25, 0.5, 3.5},
    {"light_flash_half_shade", {209, 209, 209, -1, -1, -1, -1, -1, -1, -1}, 0.25, 0.5, 3.0, true},
    {"objects", {53, 364, 373, 382, 663, 666, -1, -1, -1, -1}, 0.45, 0.5, 5.0},
};

class view_sheet : public view_test::lit_view {
protected:
    // '#' is a wall, 'P' a pillar on the floor, anything else open floor.
    Level& build(int slot, std::vector<std::string> const& rows, Textures const& t) {
        Level& level = add_level(slot, rows);
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x)
                for (auto& frame : level.tile(x, y)->images)
                    if (rows[y][x] == '#') {
                        std::fill_n(frame.begin(), 4, static_cast<std::uint16_t>(t.wall));
                    } else {
                        frame[4] = static_cast<std::uint16_t>(t.ceiling);
                        frame[5] = static_cast<std::uint16_t>(t.floor);
                        if (rows[y][x] == 'P') frame[6] = static_cast<std::uint16_t>(t.pillar);
                    }
        return level;
    }

    // Shots are named in table order so that the sheet keeps it.
    static std::string shot_name(std::string_view kind, int index, std::string_view name) {
        std::string const number = std::to_string(100 + index).substr(1);
        return std::string(kind) + "_" + number + "_" + std::string(name);
    }

    // Pixels of the view (above the status bar) that differ clearly between two shots, within
    // the columns where each of the three copies stands.
    static std::array<int, 3> changed(std::vector<std::uint8_t> const& a,
                                      std::vector<std::uint8_t> const& b) {
        constexpr std::array<std::array<int, 2>, 3> columns{{{150, 500}, {590, 690}, {700, 800}}};
        std::array<int, 3> counts{};
        int const h = graphics::full_window_dim[1] * 3 / 4;
        for (std::size_t i = 0; i < columns.size(); ++i)
            for (int y = 0; y < h; ++y)
                for (int x = columns[i][0]; x < columns[i][1]; ++x) {
                    view_test::Rgb const p = at(a, x, y), q = at(b, x, y);
                    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24)
                        ++counts[i];
                }
        return counts;
    }
};

TEST_F(view_sheet, every_level_style_creature_and_thing_shows) {
    // A hall in slot 0 with the player at its west end, looking east; the styles follow it.
    build(0,
          {"##############", "#............#", "#............#", "#............#", "#............#",
           "#............#", "##############"},
          {384, 386, 387, 883});
    curr_level->fog_distance = 16;
    Player& p = add_player(1.5, 3.5, 0);
    p.hit_points = 500;
    int slot = 1;
    for (Style const& s : styles) {
        Level& level = build(
            slot, {"###########", "#.........#", "#...P.....#", "#......P..#", "###########"}, s.textures);
        level.type = s.type;
        level.fog_distance = s.fog;
        auto face = [&](int x, int y, int picture) {
            for (auto& frame : level.tile(x, y)->images)
                std::fill_n(frame.begin(), 4, static_cast<std::uint16_t>(picture));
        };
        face(10, 2, s.door);
        face(4, 0, s.feature);
        face(7, 0, s.feature);
        view_test::set_player_level(slot);
        p.x = 1.5;
        p.y = 2.5;
        p.angle = 0.35;
        auto const shot = shoot(shot_name("level", slot - 1, s.name));
        EXPECT_NE(at(shot, 640, 300), (view_test::Rgb{0, 0, 0})) << s.name;
        ++slot;
    }

    view_test::set_player_level(0);
    p.x = 1.5;
    p.y = 3.5;
    p.angle = 0;
    auto const empty = shoot("hall");
    constexpr std::array<std::array<double, 2>, 3> places{{{2.0, -0.75}, {4.0, 0}, {8.5, 1.1}}};
    std::vector<view_test::Shown*> copies;
    for (auto const& [ahead, aside] : places) {
        copies.push_back(new view_test::Shown(0));
        copies.back()->x = p.x + ahead;
        copies.back()->y = p.y + aside;
        curr_objects->add(copies.back());
    }
    int index = 0;
    for (Species const& s : species) {
        for (auto* c : copies) {
            c->picture = s.picture;
            c->size = s.size;
            c->z = s.z;
            c->half = s.half;
        }
        auto const counts = changed(empty, shoot(shot_name("creature", index++, s.name)));
        for (int count : counts)
            EXPECT_GT(count, 20) << s.name;
    }
    for (auto* c : copies)
        c->picture = -1;

    // Each group in a row across the hall.
    std::vector<view_test::Shown*> row;
    for (std::size_t i = 0; i < groups[0].pictures.size(); ++i) {
        row.push_back(new view_test::Shown(-1));
        curr_objects->add(row.back());
    }
    index = 0;
    for (Group const& g : groups) {
        int shown = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i]->picture = g.pictures[i];
            row[i]->size = g.size;
            row[i]->z = g.z;
            row[i]->half = g.half;
            row[i]->x = p.x + g.ahead;
            shown += g.pictures[i] != -1;
        }
        // Side by side within the hall's width.
        double const step = std::min(g.size * 2 + 0.1, 4.4 / shown);
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i]->y = p.y + (static_cast<double>(i) - (shown - 1) / 2.0) * step;
        auto const counts = changed(empty, shoot(shot_name("thing", index++, g.name)));
        EXPECT_GT(counts[0] + counts[1] + counts[2], 100) << g.name;
    }
}

} // namespace
