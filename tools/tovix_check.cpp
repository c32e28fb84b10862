// Checks the second campaign's compiled maps against its rules, as the build's last word on them:
// every failure is printed as "<source file>:<line>: level L (x, y): rule: why" and fails the run.
#include "core/exception.hpp"
#include "tools/tovix/reachability.hpp"
#include "tools/tovix/validator.hpp"

#include <iostream>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace tovix_world;

// The line of the source that holds the failure's cell: its grid row, or the level's first line
// when the failure names no cell.
int source_line(std::string const& source, int y) {
    std::istringstream lines(source);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        if (line == "map") return n + 1 + y;
    return 1;
}

std::string located(std::string const& folder, files const& sources, std::string const& failure) {
    static std::regex const place(R"(^level (\d+)(?: \((\d+), (\d+)\))?)");
    std::smatch m;
    if (!std::regex_search(failure, m, place)) return failure;
    int const level = std::stoi(m[1]);
    if (level < 0 || level >= static_cast<int>(sources.size())) return failure;
    int const line = m[2].matched ? source_line(sources[level], std::stoi(m[3])) : 1;
    return folder + "/map" + std::to_string(level) + ".txt:" + std::to_string(line) + ": " + failure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tovix_check <data folder> <map source folder>\n";
        return 2;
    }
    try {
        std::string const folder = argv[2];
        files const world = load_built_world(argv[1]);
        files const sources = load_sources(folder);
        report failures;
        for (report const& part :
             {check_files(world), check_border(), check_tunnels(), check_doors_triggers_switches(),
              check_fixed_placements(sources), check_random_room(), check_pockets(), check_progression()})
            failures.insert(failures.end(), part.begin(), part.end());
        for (std::string const& failure : failures)
            std::cerr << located(folder, sources, failure) << '\n';
        if (!failures.empty()) {
            std::cerr << "tovix_check: " << failures.size()
                      << " broken rules in the second campaign's maps\n";
            return 1;
        }
    } catch (std::exception const& e) {
        std::cerr << "tovix_check: " << e.what() << '\n';
        return 1;
    }
}
