/*
 * Feeds arbitrary bytes to the bitmap decoder and checks that whatever it accepts encodes back to
 * the same bytes. The seeds are the encoder's own output for small generated images.
 */
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include "util/image.hpp"

namespace {

tavrenk::multi_array<unsigned int, 2> image(int width, int height) {
    tavrenk::multi_array<unsigned int, 2> result({{0, 0}, {width, height}});
    unsigned int p = 0x12345678;
    // Each pixel follows from the one before, so the seeds are the same in every run.
    for (auto& pixel : result)
        pixel = p = p * 1103515245u + 12345u;
    return result;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {{"empty.bitmap", tavrenk::encode_bitmap(image(0, 0))},
            {"row.bitmap", tavrenk::encode_bitmap(image(5, 1))},
            {"square.bitmap", tavrenk::encode_bitmap(image(4, 4))}};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
    tavrenk::multi_array<unsigned int, 2> decoded;
    // Only decoding may reject the input; a parse_error from the encoding below would escape.
    try {
        decoded = tavrenk::decode_bitmap(bytes);
    } catch (tavrenk::parse_error const&) {
        return 0;
    }
    // The format is lossless: what was read is written back byte for byte.
    fuzz::check(tavrenk::encode_bitmap(decoded) == bytes, "a decoded bitmap encodes to its bytes");
    return 0;
}
