#include "util/lzma.hpp"

#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include <lzma.h>

namespace {

void set_crc32(std::string& bytes, std::size_t from, std::size_t size, std::size_t at) {
    auto const crc = lzma_crc32(reinterpret_cast<std::uint8_t const*>(bytes.data() + from), size, 0);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(crc >> (8 * i));
}

// The stream header, the first block header and the stream footer carry checksums that nearly every
// mutation breaks; they are set right first, so that the fuzzer reaches the decoder proper.
std::string with_header_checksums(std::string bytes) {
    if (bytes.size() < 12) return bytes;
    set_crc32(bytes, 6, 2, 8);
    if (std::size_t const header = (std::uint8_t(bytes[12 % bytes.size()]) + 1) * 4;
        bytes.size() > 12 && bytes[12] != 0 && 12 + header <= bytes.size())
        set_crc32(bytes, 12, header - 4, 12 + header - 4);
    if (bytes.size() >= 24 && bytes.ends_with("YZ")) set_crc32(bytes, bytes.size() - 8, 6, bytes.size() - 12);
    return bytes;
}

} // namespace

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
        tavrenk::lzma_decompress(with_header_checksums(fuzz::bytes_of(data, size)), out);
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
