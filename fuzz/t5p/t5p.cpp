/*
 * Feeds bytes to the t5p decoder in two independent ways, once as a single image and once as a run
 * of images. A parse error ends only the half it happens in, so the second half runs even when the
 * first refuses the input.
 */
#include "util/t5p.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include "util/bin_istream.hpp"

#include <sstream>

namespace {

tavrenk::multi_array<unsigned int, 2> image(int width, int height) {
    tavrenk::multi_array<unsigned int, 2> result({{0, 0}, {width, height}});
    std::uint16_t v = 0x1234;
    for (auto& pixel : result)
        pixel = tavrenk::t5p_to_pixel(v = std::uint16_t(v * 25173u + 13849u));
    // The pixels come from a fixed recurrence cut to 16 bits, so the seeds are the same on every
    // run: 0x1234 gives 10589 as the first value.
    return result;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    auto const a = tavrenk::encode_t5p(image(3, 2)), b = tavrenk::encode_t5p(image(1, 4));
    return {{"empty.t5p", tavrenk::encode_t5p(image(0, 0))}, {"small.t5p", a}, {"bank.t5p", a + b + a}};
}

// The whole input as one image, then as images back to back the way the image bank is read.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
    try {
        auto const decoded = tavrenk::decode_t5p(bytes);
        fuzz::check(tavrenk::decode_t5p(tavrenk::encode_t5p(decoded)) == decoded,
                    "a decoded t5p image encodes and decodes to the same pixels");
    } catch (tavrenk::parse_error const&) {
    }
    std::istringstream stream(bytes);
    tavrenk::bin_istream in(stream, "bank");
    try {
        while (!in.at_end()) {
            // Without progress here at_end would never turn true and the loop would not finish.
            auto const start = in.tell();
            tavrenk::decode_t5p(in);
            fuzz::check(in.tell() > start, "every image of a bank takes bytes");
        }
    } catch (tavrenk::parse_error const&) {
    }
    return 0;
}
