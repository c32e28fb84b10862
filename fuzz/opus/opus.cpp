#include "audio/opus.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"

#include <array>

// The seeds are tiny clips in seeds/, made with sox and opusenc.
std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {};
}

namespace {

// Every sample, in blocks the size the sound output asks for.
void drain(tavrenk::audio::source& source) {
    std::array<std::int16_t, 4096> buffer;
    while (source.read(buffer.data(), buffer.size()) > 0) {
    }
    fuzz::check(source.position() <= source.length(), "a source never runs past its length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const bytes = fuzz::bytes_of(data, size);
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
