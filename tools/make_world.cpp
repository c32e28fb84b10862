// Compiles the main campaign's world: reads content/world/ in one run, validates it and writes
// "level0" ... into the data folder. Any validator error fails the build and writes nothing.
#include "core/exception.hpp"
#include "tools/world/world.hpp"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_world <world folder> <data folder>\n";
        return 2;
    }
    namespace w = tools::world;
    try {
        auto const world = w::read_world(argv[1]);
        std::map<int, w::compiled_level> levels;
        for (auto const& [n, source] : world.levels)
            levels.emplace(n, w::compile(world, source));
        int errors = 0;
        for (auto const& p : w::validate(world, levels)) {
            (p.warning ? std::cout : std::cerr) << w::to_string(p) << '\n';
            errors += !p.warning;
        }
        if (errors) {
            std::cerr << "make_world: " << errors << " errors; no level was written\n";
            return 1;
        }
        std::filesystem::create_directories(argv[2]);
        // Saved games restore tile states tile by tile, so the log names the world they fit.
        std::uint64_t version = 14695981039346656037u;
        for (auto const& [n, level] : levels) {
            std::ostringstream bytes;
            if (!level.level->write(bytes))
                throw std::runtime_error("level " + std::to_string(n) + " did not save");
            for (unsigned char const b : bytes.str())
                version = (version ^ b) * 1099511628211u;
            auto const path = std::filesystem::path(argv[2]) / ("level" + std::to_string(n));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes.str();
            if (!out) throw std::runtime_error("cannot write " + path.string());
        }
        std::cout << "world version " << std::hex << version << '\n';
    } catch (tavrenk::parse_error const& e) {
        std::cerr << w::message(e) << '\n';
        return 1;
    } catch (std::exception const& e) {
        std::cerr << "make_world: " << e.what() << '\n';
        return 1;
    }
}
