#include "audio/opus.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"

#include <array>

// The seeds are tiny clips in seeds/, made with sox and opusenc.
std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {};
}

namespace {

std::uint32_t ogg_crc(char const* bytes, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= std::uint32_t(std::uint8_t(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// libogg drops every page whose checksum is wrong, as nearly every mutation makes it, so the checksums
// are set right first: the fuzzer then reaches the Opus headers and packets.
std::string with_page_checksums(std::string bytes) {
    for (auto at = bytes.find("OggS"); at != std::string::npos && at + 27 <= bytes.size();
         at = bytes.find("OggS", at + 1)) {
        std::size_t const segments = std::uint8_t(bytes[at + 26]);
        std::size_t size = 27 + segments;
        if (at + size > bytes.size()) break;
        for (std::size_t i = 0; i < segments; ++i)
            size += std::uint8_t(bytes[at + 27 + i]);
        if (at + size > bytes.size()) continue;
        bytes.replace(at + 22, 4, 4, '\0');
        auto const crc = ogg_crc(bytes.data() + at, size);
        for (int i = 0; i < 4; ++i)
            bytes[at + 22 + i] = char(crc >> (8 * i));
    }
    return bytes;
}

// Every sample, in blocks the size the sound output asks for.
void drain(tavrenk::audio::source& source) {
    std::array<std::int16_t, 4096> buffer;
    while (source.read(buffer.data(), buffer.size()) > 0) {
    }
    fuzz::check(source.position() <= source.length(), "a source never runs past its length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = with_page_checksums(fuzz::bytes_of(data, size));
    try {
        auto const clip = tavrenk::audio::load_opus_clip(bytes);
        drain(*clip->create_source());
        auto source = tavrenk::audio::load_opus(bytes);
        source->seek(source->length() / 2);
        drain(*source);
    } catch (tavrenk::data_error const&) {
    }
    return 0;
}
