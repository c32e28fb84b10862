/*
 * Opens arbitrary bytes as a resource archive held in memory and reads the entries it lists. A
 * refusal must leave no trace at either level: the archive stays closed, and the output string
 * keeps its old content.
 */
#include "util/fs/res_archive.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include "util/fs/resource_writer.hpp"

#include <sstream>

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    std::vector<fuzz::seed> seeds;
    // One seed for each of three format versions, holding a short entry, a repetitive one of 304
    // bytes and an empty one.
    for (int version : {-1, 0, 1}) {
        tavrenk::fs::res_writer writer(version);
        writer.add("plain.txt", "plain bytes\n", false);
        writer.add("maps/packed", std::string(300, 'x') + "tail", true);
        writer.add("empty", "", false);
        seeds.emplace_back("version" + std::to_string(version) + ".quintash", writer.str());
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tavrenk::fs::res_archive archive;
    try {
        archive.open(std::make_unique<std::stringbuf>(fuzz::bytes_of(data, size), std::ios::in),
                     "fuzz.quintash");
    } catch (tavrenk::data_error const&) {
        fuzz::check(!archive.is_open(), "a refused archive is closed");
        return 0;
    }
    for (auto const& name : archive.list_files("")) {
        std::string content = "before";
        // The try sits inside the loop so that a refused entry does not keep the later ones from
        // being read.
        try {
            archive.read(name, content);
        } catch (tavrenk::data_error const&) {
            fuzz::check(content == "before", "a refused entry leaves the output as it was");
        }
    }
    return 0;
}
