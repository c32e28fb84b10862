#include "util/lzma.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i * i) + "\n";
    auto const a = tavrenk::lzma_compress(text), b = tavrenk::lzma_compress("");
    return {{"empty.xz", b}, {"text.xz", a}, {"joined.xz", a + std::string(4, '\0') + b}};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string out = "before";
    try {
        tavrenk::lzma_decompress(fuzz::bytes_of(data, size), out);
    } catch (tavrenk::data_error const&) {
        fuzz::check(out == "before", "a refused stream leaves the output as it was");
        return 0;
    }
    // Compressing costs more than decoding, so the round trip is checked on outputs up to 256 KiB.
    if (out.size() <= 256 * 1024)
        fuzz::check(tavrenk::lzma_decompress(tavrenk::lzma_compress(out)) == out,
                    "what was decoded compresses and decodes to the same bytes");
    return 0;
}
