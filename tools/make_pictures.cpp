// Draws the picture bank "all_graphics", the second campaign's picture table
// "tovix_mapping", the window icon and the exit screen's previews into a data
// folder. With --sheet it also writes a labelled contact sheet of the bank.
#include "tools/encoders.hpp"
#include "tools/pictures.hpp"
#include "tools/table.hpp"
#include "util/bin_ostream.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace tools;

// Draws every catalogue entry once, in order, and turns the canvases into the files of the data
// folder. An entry's position is its picture number: the bank is the encoded pictures joined in
// that order, the mapping table refers to those positions, and the contact sheet prints them. main
// draws all pictures first, then writes either the sheet or the data files. Reordering the
// catalogue therefore renumbers the pictures for everything that refers to them.
image to_image(canvas const& c, bool full_depth = false) {
    return {c.width(), c.height(), c.pixels(full_depth)};
}

// The first column must repeat the row's own index, which catches missing or swapped rows, and the
// second must be below bank_size. A row "0, 5" at the top becomes the bytes 05 00.
std::string mapping_bytes(std::string const& path, std::size_t bank_size) {
    std::ostringstream bytes;
    tavrenk::bin_ostream out(bytes);
    auto const rows = read_table(path, 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        unsigned long const n = std::stoul(rows[i].fields[1]);
        if (std::stoul(rows[i].fields[0]) != i || n >= bank_size)
            throw std::runtime_error(path + ": entry " + std::to_string(i) +
                                     " is out of order or names no picture");
        out.write_u16_le(static_cast<std::uint16_t>(n));
    }
    return bytes.str();
}

// All pictures in a grid, each over a dark checker (so transparency shows),
// its number below it.
void write_sheet(std::string const& path, std::vector<canvas> const& pictures, font const& f) {
    int const sheet_width = 1600, gap = 6, label = 10;
    // Positions are worked out in a first pass because the sheet's height must be known before its
    // canvas can be made.
    std::vector<std::pair<int, int>> at;
    int x = gap, y = gap, row_height = 0;
    for (auto const& p : pictures) {
        // Narrow pictures still get a cell 32 pixels wide, which leaves room for the number.
        int const w = std::max(p.width(), 32);
        // The commas put all three assignments under the if. With x at 1500 and a width of 100 the
        // right edge would be 1606, so the picture moves to the next row.
        if (x + w + gap > sheet_width) x = gap, y += row_height + label + gap, row_height = 0;
        at.emplace_back(x, y);
        x += w + gap;
        row_height = std::max(row_height, p.height());
    }
    canvas sheet(sheet_width, y + row_height + label + gap, rgb(6, 6, 7));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto const [px, py] = at[i];
        canvas const& p = pictures[i];
        for (int j = 0; j < p.height(); ++j)
            for (int k = 0; k < p.width(); ++k)
                sheet.at(px + k, py + j) = ((j / 4 + k / 4) % 2) ? rgb(10, 4, 10) : rgb(13, 6, 13);
        sheet.draw(p, px, py);
        std::string const number = std::to_string(i);
        draw_text(sheet, f, number, px + 4.0f * number.size(), py + p.height() + 1.0f, 8,
                  [](float, float) { return rgb(24, 24, 24); });
    }
    write_pam(path, sheet.width(), sheet.height(), sheet.pixels(true));
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    // Arguments are taken in pairs: a last option without a value is ignored, and a repeated one
    // keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2)
        opt[argv[i]] = argv[i + 1];
    for (char const* required : {"--catalogue", "--mapping", "--previews", "--font", "--lettering", "--out"})
        if (!opt.count(required)) {
            std::cerr << "usage: make_pictures --catalogue <pictures.tsv> --mapping <tovix_mapping.tsv> "
                         "--previews <previews.tsv>"
                         " --font <default.fnt> --lettering <16x32 font> --out <data folder> [--sheet "
                         "<contact sheet .pam>]\n";
            return 2;
        }
    try {
        std::filesystem::path const out = opt["--out"];
        font const f(opt["--lettering"], 16, 32);
        auto const entries = read_catalogue(opt["--catalogue"]);
        if (entries.size() != 887)
            throw std::runtime_error("the bank has 887 pictures, the catalogue lists " +
                                     std::to_string(entries.size()));
        std::vector<canvas> pictures;
        for (auto const& e : entries)
            pictures.push_back(draw_picture(e, f));
        // A sheet run ends here without touching the data folder, though --out and the other
        // options are still required. The 8x8 font is loaded only for this.
        if (opt.count("--sheet")) {
            write_sheet(opt["--sheet"], pictures, font(opt["--font"], 8, 8));
            return 0;
        }
        std::string bank;
        for (auto const& p : pictures)
            bank += t5p_bytes(to_image(p));
        // Creates the output folder along with the previews folder, so it has to come before the
        // writes.
        std::filesystem::create_directories(out / "bitmaps" / "previews");
        write_file((out / "all_graphics").string(), bank);
        write_file((out / "tovix_mapping").string(), mapping_bytes(opt["--mapping"], entries.size()));
        // The icon and the previews ask the canvas for full depth; the bank's pictures use the
        // default.
        write_file((out / "icon.bmp").string(), bmp_bytes(to_image(draw_icon(f), true)));
        for (auto const& row : read_table(opt["--previews"], 3)) {
            auto const& [name, title, scene] = std::tie(row.fields[0], row.fields[1], row.fields[2]);
            write_file((out / "bitmaps" / "previews" / (name + ".bitmap")).string(),
                       bitmap_bytes(to_image(draw_preview(scene, title, f), true)));
        }
    } catch (std::exception const& e) {
        std::cerr << "make_pictures: " << e.what() << '\n';
        return 1;
    }
}
