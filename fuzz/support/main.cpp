// The main of every fuzz target: writes its seeds, then either hands over to libFuzzer (the fuzz
// preset) or replays the files and folders named on the command line (every other preset).

#include "support/fuzz_target.hpp"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#ifdef TAVRENK_FUZZ_DRIVER
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(std::uint8_t const*, std::size_t));
#endif

#ifdef TAVRENK_FUZZ_DRIVER
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(std::uint8_t const*, std::size_t));
#endif

namespace {

namespace bfs = boost::filesystem;

int write_seeds(bfs::path const& dir) {
    bfs::create_directories(dir);
    for (auto const& [name, bytes] : fuzz::fuzz_seeds())
        std::ofstream(dir / name, std::ios::binary) << bytes;
    return 0;
}

#ifdef TAVRENK_FUZZ_DRIVER
int run(int argc, char** argv) {
    return LLVMFuzzerRunDriver(&argc, &argv, LLVMFuzzerTestOneInput);
}
#else
void replay_file(bfs::path const& file) {
    std::ifstream in(file.string(), std::ios::binary);
    std::string const bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::cout << "replaying " << file.string() << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
}

// Files in name order, so that a run is repeatable; a missing path has nothing to replay.
int run(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        bfs::path const path(argv[i]);
        std::vector<bfs::path> files;
        if (bfs::is_directory(path)) {
            for (auto const& entry : bfs::recursive_directory_iterator(path))
                if (bfs::is_regular_file(entry.path())) files.push_back(entry.path());
        } else if (bfs::is_regular_file(path)) {
            files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        for (auto const& file : files)
            replay_file(file);
        count += int(files.size());
    }
    std::cout << count << " inputs replayed" << std::endl;
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    // The decoders log what they refuse; a fuzzer would spend its time writing those lines.
    std::cerr.rdbuf(nullptr);
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") return write_seeds(argv[2]);
    return run(argc, argv);
}
