// Reading a 16 MiB file through the data search path: from a folder, and from the resource archive
// stored and xz-compressed, next to a direct std::ifstream read of the same bytes.
#include "util/fs/data_path.hpp"
#include "util/fs/resource_writer.hpp"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <random>

namespace bfs = boost::filesystem;

namespace {

// A temporary folder with data/plain.bin and res/bench.quintash, registered on the data path.
struct fixture {
    bfs::path dir = bfs::temp_directory_path() / bfs::unique_path("tavrenk-bench-%%%%-%%%%");
    std::string content;

    fixture() {
        // Words from a small vocabulary: compressible like game data, not trivially so.
        std::mt19937 random(7);
        static char const* const words[] = {"wall ",  "floor ", "door ", "gold ",
                                            "spell ", "monk ",  "\n",    "7 "};
        while (content.size() < (16u << 20))
            content += words[random() % 8];
        content.resize(16u << 20);
        bfs::create_directories(dir / "data");
        bfs::create_directories(dir / "res");
        std::ofstream(dir.string() + "/data/plain.bin", std::ios::binary) << content;
        tavrenk::fs::res_writer w(1);
        w.add("stored.bin", content, false);
        w.add("xz.bin", content, true);
        std::ofstream(dir.string() + "/res/bench.quintash", std::ios::binary) << w.str();
        tavrenk::fs::register_dir((dir / "data").string());
        tavrenk::fs::register_archive((dir / "res/bench.quintash").string());
    }
    ~fixture() { bfs::remove_all(dir); }
};

fixture& files() {
    static fixture f;
    return f;
}

void check(benchmark::State& state, std::string const& got) {
    if (got != files().content) state.SkipWithError("read different bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(got.size()));
}

void direct_ifstream(benchmark::State& state) {
    auto const name = files().dir.string() + "/data/plain.bin";
    std::string out;
    for (auto _ : state) {
        std::ifstream in(name, std::ios::binary);
        in.seekg(0, std::ios::end);
        out.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(out.data(), static_cast<std::streamsize>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    check(state, out);
}

void data_path_read(benchmark::State& state, char const* name) {
    files();
    std::string out;
    for (auto _ : state) {
        tavrenk::fs::read(name, out);
        benchmark::DoNotOptimize(out.data());
    }
    check(state, out);
}

} // namespace

BENCHMARK(direct_ifstream)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(data_path_read, folder, "plain.bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(data_path_read, archive_stored, "stored.bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(data_path_read, archive_xz, "xz.bin")->Unit(benchmark::kMillisecond);
