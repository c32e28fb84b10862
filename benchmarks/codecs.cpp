// xz and SHA-512 throughput on a 16 MiB buffer of word-like text. Set TAVRENK_BENCH_DATA to a file
// name to have the buffer written there, for timing command-line tools on the same bytes.
#include "util/lzma.hpp"
#include "util/sha512.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A deterministic generator, so every run and every tool sees the same bytes.
struct xorshift {
    uint64_t x = 0x2545F4914F6CDD1D;
    uint64_t operator()() {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    }
    double unit() { return static_cast<double>((*this)() >> 11) / 9007199254740992.0; }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>((*this)() % n); }
};

// Prose-like text: made-up words with English-like letters, drawn with skewed frequencies, mostly
// in recurring phrases, in lines of about 70 characters. xz packs it about six to one.
std::string make_buffer() {
    std::size_t const size = 16 << 20;
    xorshift next;
    std::string_view const letters =
        "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnsssssshhhhhhrrrrrrddddlllluuumm"
        "mcccfffwwyyppgggbvkjqxz";
    std::vector<std::string> words(6000);
    for (auto& w : words)
        for (std::size_t n = 1 + next.below(9); w.size() < n;)
            w.push_back(letters[next.below(letters.size())]);
    auto word = [&]() -> std::string const& {
        double const u = next.unit();
        return words[static_cast<std::size_t>(u * u * u * static_cast<double>(words.size()))];
    };
    auto words_joined = [&](std::size_t count) {
        std::string p = word();
        while (--count)
            p += ' ' + word();
        return p;
    };
    std::vector<std::string> phrases(3000);
    for (auto& p : phrases)
        p = words_joined(2 + next.below(6));

    std::string s;
    s.reserve(size + 128);
    std::size_t line = 0;
    while (s.size() < size) {
        double const u = next.unit();
        std::string const p =
            next.below(100) < 85
                ? phrases[static_cast<std::size_t>(u * u * static_cast<double>(phrases.size()))]
                : words_joined(1 + next.below(4));
        s += p;
        line += p.size() + 1;
        if (next.below(5) == 0)
            s += ',';
        else if (next.below(7) == 0)
            s += '.';
        if (line > 70) {
            s += '\n';
            line = 0;
        } else {
            s += ' ';
        }
    }
    s.resize(size);
    if (char const* file = std::getenv("TAVRENK_BENCH_DATA")) std::ofstream(file, std::ios::binary) << s;
    return s;
}

std::string const& buffer() {
    static std::string const s = make_buffer();
    return s;
}

void xz_compress(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        tavrenk::lzma_compress(buffer(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer().size()));
    state.counters["ratio"] = static_cast<double>(buffer().size()) / static_cast<double>(out.size());
}

void xz_decompress(benchmark::State& state) {
    std::string const packed = tavrenk::lzma_compress(buffer());
    std::string out;
    for (auto _ : state) {
        tavrenk::lzma_decompress(packed, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer().size()));
}

void sha512(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrenk::sha512(buffer()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer().size()));
}

} // namespace

BENCHMARK(xz_compress)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(xz_decompress)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(sha512)->Unit(benchmark::kMillisecond)->MinTime(3);
