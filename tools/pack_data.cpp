// Packs the data folder into the game's resource archive: every file under
// the folder, by its path relative to it, xz-compressed where that makes the
// entry smaller, each with its SHA-512 digest.
#include "util/fs/resource_writer.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::string read_file(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool shrinks_with_xz(std::string const& name, std::string const& content) {
    tavrenk::fs::res_writer plain, packed;
    plain.add(name, content, false);
    packed.add(name, content, true);
    return packed.str().size() < plain.str().size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pack_data <data folder> <archive>\n";
        return 2;
    }
    try {
        std::filesystem::path const root = argv[1];
        std::vector<std::string> names; // sorted, so the archive does not depend on directory order
        for (auto const& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file()) names.push_back(e.path().lexically_relative(root).generic_string());
        std::sort(names.begin(), names.end());
        tavrenk::fs::res_writer writer(1);
        for (auto const& name : names) {
            std::string const content = read_file(root / name);
            writer.add(name, content, shrinks_with_xz(name, content));
        }
        std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        std::string const bytes = writer.str();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (std::exception const& e) {
        std::cerr << "pack_data: " << e.what() << '\n';
        return 1;
    }
}
