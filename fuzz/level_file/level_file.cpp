#include "core/exception.hpp"
#include "game/world/level.hpp"
#include "game/world/object.hpp"
#include "game/world/record_reader.hpp"
#include "support/fuzz_target.hpp"
#include "support/game_data.hpp"
#include "util/fs/data_path.hpp"

#include <memory>
#include <sstream>

// A main-campaign level file. What is read is written back, and what was written reads back and is
// written as the same bytes; reading turns each object list round, so that takes two rounds.

namespace {

using namespace tavrenk::korvanthine;

std::string written(Level const& level) {
    std::ostringstream out;
    fuzz::check(level.write(out), "a level read is written");
    return out.str();
}

std::unique_ptr<Level> read(std::string_view bytes) {
    RecordReader in(bytes, "level");
    return std::make_unique<Level>(in);
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    use_game_data();
    std::vector<seed> seeds;
    for (int n = 0; n < num_level_files; ++n)
        if (std::string const name = "level" + std::to_string(n); tavrenk::fs::exists(name))
            seeds.emplace_back(name, tavrenk::fs::read(name));
    // A small one holding an object of every type that can be made, which mutations reach quickly.
    Level small(3, 2);
    small.tile(1, 0)->flags = {Level::door, Level::door};
    small.tile(2, 0)->flags = {Level::switchable, Level::switchable};
    small.tile(2, 1)->flags = {Level::trigger_flag, Level::trigger_flag};
    for (int type = 0; type < num_object_types; ++type)
        if (auto object = Object::create(type)) {
            object->x = 0.5 + type % 3;
            object->y = 0.5 + type % 2;
            small.objects.add(std::move(object));
        }
    seeds.emplace_back("small", written(small));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const bytes = fuzz::bytes_of(data, size);
    std::unique_ptr<Level> level;
    try {
        level = read(bytes);
    } catch (tavrenk::data_error const&) {
        return 0;
    }
    std::string const first = written(*level);
    std::string const second = written(*read(first));
    fuzz::check(second.size() == first.size(), "a written level reads back whole");
    fuzz::check(written(*read(second)) == first, "a written level reads back equal");
    return 0;
}
