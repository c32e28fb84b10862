#pragma once
// The second campaign's map files for the tests of its rules: those the build compiled, the sources
// in content/, and the map compiler run on sources of a test's own.

#include "support/game_data.hpp"
#include "support/tools.hpp"
#include "tools/tovix/validator.hpp"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace tovix_world {

inline files load_built_world() {
    return load_built_world(game_test::generated_data().string());
}

inline std::string source_dir() {
    return std::string(std::getenv("TAVRENK_SOURCE_DIR")) + "/content/tovix_maps";
}

inline files load_sources() {
    return load_sources(source_dir());
}

// What the map compiler made of sources (level -> text): whether it succeeded, its messages and the
// files it wrote, by level.
struct compiled {
    bool ok = false;
    std::string errors;
    std::map<int, std::string> files;
};

inline compiled compile(std::map<int, std::string> const& sources) {
    test_support::temp_dir dir;
    std::vector<std::string> args{TOVIX_MAPC, (dir.path / "out").string()};
    for (auto const& [level, text] : sources) {
        args.push_back((dir.path / ("map" + std::to_string(level) + ".txt")).string());
        test_support::write_file(args.back(), text);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    auto const run = test_support::run_capturing(2, [&] { ::execv(argv[0], argv.data()); });
    compiled result;
    result.ok = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    result.errors = run.text;
    for (auto const& [level, text] : sources)
        if (auto const file = dir.path / "out" / ("map" + std::to_string(level));
            boost::filesystem::exists(file))
            result.files[level] = test_support::read_file(file);
    return result;
}

} // namespace tovix_world
