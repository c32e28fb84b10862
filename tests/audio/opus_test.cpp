/*
 * Tests Opus decoding through sources and clips, the logging of decoder errors, and how a source
 * hands out its parameters. Sound input is made on the spot by command-line tools, and tests that
 * need it are skipped when none can be made. Damaged input comes from cutting or patching the Ogg
 * pages of a good file. Lengths and positions count 16-bit samples over both channels, so one
 * stereo frame counts as two.
 */
#include "audio/opus.hpp"
#include "core/exception.hpp"
#include "support/log_lines.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace audio = tavrenk::audio;

namespace {

// Encodes a tone made by sox (the arguments after the output file) with opusenc.
std::string make_opus(std::string const& rate, int channels, std::string const& synth) {
    // The empty string is the signal for NEED to skip the test; a failing command below gives the
    // same result.
    if (!test_support::have_tool("sox") || !test_support::have_tool("opusenc")) return {};
    test_support::temp_dir dir;
    auto const wav = (dir.path / "tone.wav").string(), opus = (dir.path / "tone.opus").string();
    auto const command = "sox -q -n -r " + rate + " -c " + std::to_string(channels) + " -b 16 " + wav + " " +
                         synth + " && opusenc --quiet " + wav + " " + opus;
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(opus, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds pages by their capture pattern alone, so the same four bytes inside packet data would
// count too. Tests check the number of pages before relying on an index.
std::vector<std::size_t> page_offsets(std::string const& bytes) {
    std::vector<std::size_t> offsets;
    for (auto at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 1))
        offsets.push_back(at);
    return offsets;
}

// The Ogg page checksum: highest bit first, starting from 0, with no final inversion. The page's
// own checksum field must be zero while it is computed.
std::uint32_t ogg_crc(std::string const& page) {
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= std::uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Rewrites the granule position of the page at offset (to the end of the bytes) with a valid checksum.
void set_granule(std::string& bytes, std::size_t offset, std::int64_t granule) {
    // The granule position is eight bytes at offset 6, lowest byte first: 312 is written as 0x38,
    // 0x01 and six zeros.
    for (int i = 0; i < 8; ++i)
        bytes[offset + 6 + i] = char(granule >> (8 * i));
    for (int i = 0; i < 4; ++i)
        bytes[offset + 22 + i] = 0;
    // The checksum covers everything from offset on, so the result is right only for the last page
    // in the bytes.
    auto const crc = ogg_crc(bytes.substr(offset));
    for (int i = 0; i < 4; ++i)
        bytes[offset + 22 + i] = char(crc >> (8 * i));
}

// Root mean square of one channel of interleaved stereo: it starts at the channel's index and
// steps by two. The samples must not be empty, as their number is the divisor.
double rms(std::vector<std::int16_t> const& samples, std::size_t channel) {
    double sum = 0;
    for (std::size_t i = channel; i < samples.size(); i += 2)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() / 2));
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body.
#define NEED(bytes)                                                                                          \
    if ((bytes).empty()) GTEST_SKIP() << "sox or opusenc missing"

} // namespace

TEST(opus, decodes_to_stereo_at_48k_with_the_encoded_length) {
    enum layout { left_only, mono };
    struct row {
        char const* rate;
        int channels;
        char const* synth;
        // Frames per channel after decoding at 48 kHz, whatever the input rate: half a second at
        // 22050 Hz becomes 24000 frames, which is a length of 48000.
        std::uint64_t frames;
        layout expect;
    };
    for (auto const& r : {row{"48000", 2, "synth 1000s sine 440 remix 1 0", 1000, left_only},
                          row{"48000", 1, "synth 4800s sine 300", 4800, mono},
                          row{"22050", 1, "synth 0.5 sine 300", 24000, mono}}) {
        SCOPED_TRACE(r.synth);
        auto const bytes = make_opus(r.rate, r.channels, r.synth);
        NEED(bytes);
        auto src = audio::load_opus(bytes); // the source alone keeps its clip
        ASSERT_EQ(src->length(), 2 * r.frames);

        // The spare 3000 samples hold a marker value, so a write past the end would show.
        std::vector<std::int16_t> buffer(src->length() + 3000, 0x7777);
        EXPECT_EQ(src->read(buffer.data(), buffer.size()), src->length());
        EXPECT_TRUE(src->at_end());
        EXPECT_EQ(src->position(), src->length());
        EXPECT_EQ(buffer[src->length()], 0x7777); // nothing written past the end
        EXPECT_EQ(src->read(buffer.data(), buffer.size()), 0u);

        buffer.resize(src->length());
        if (r.expect == mono) {
            for (std::size_t i = 0; i < buffer.size(); i += 2)
                ASSERT_EQ(buffer[i], buffer[i + 1]) << i;
            EXPECT_GT(rms(buffer, 0), 1000);
        } else {
            EXPECT_GT(rms(buffer, 0), 1000);
            // The coding is lossy, so the silent channel is required to be far quieter, not
            // exactly zero.
            EXPECT_LT(rms(buffer, 1), rms(buffer, 0) / 20);
        }
    }
}

TEST(opus, reads_in_pieces_and_seeks) {
    auto const bytes = make_opus("48000", 2, "synth 0.25 sine 440 sine 660");
    NEED(bytes);
    auto const clip = audio::load_opus_clip(bytes);
    auto src = clip->create_source();
    auto const length = src->length();
    ASSERT_EQ(length, 24000u);

    std::vector<std::int16_t> buffer(length);
    // Asking for nothing also returns 0, but must not be mistaken for reaching the end.
    EXPECT_EQ(src->read(buffer.data(), 0), 0u);
    EXPECT_EQ(src->position(), 0u);
    EXPECT_FALSE(src->at_end());

    std::uint64_t total = 0;
    // An odd request splits stereo pairs between reads. If each read fills its request, 23 reads
    // of 1001 leave 977 for the next, and the one after returns 0 and ends the loop.
    while (auto const n = src->read(buffer.data() + total, 1001))
        total += n;
    EXPECT_EQ(total, length);
    EXPECT_TRUE(src->at_end());

    // A seek back into the clip delivers samples again; the end flag stays.
    src->seek(0);
    EXPECT_EQ(src->position(), 0u);
    EXPECT_EQ(src->read(buffer.data(), 500), 500u);
    EXPECT_TRUE(src->at_end());

    auto second = clip->create_source(); // independent position
    EXPECT_EQ(second->position(), 0u);
    second->seek(101);
    EXPECT_EQ(second->position(), 101u);
    EXPECT_FALSE(second->at_end());
    EXPECT_EQ(second->read(buffer.data(), 1000), 1000u);
    EXPECT_EQ(second->position(), 1101u);
    // Seeking to the end or past it stops at the length and sets the end flag at once, without a
    // read.
    for (auto beyond : {length, length + 77}) {
        auto s = clip->create_source();
        s->seek(beyond);
        EXPECT_EQ(s->position(), length);
        EXPECT_TRUE(s->at_end());
        EXPECT_EQ(s->read(buffer.data(), 10), 0u);
    }
}

TEST(opus, damaged_clips_are_refused_with_the_decoder_error_logged) {
    auto const good = make_opus("48000", 2, "synth 1000s sine 440");
    NEED(good);
    auto const pages = page_offsets(good);
    ASSERT_EQ(pages.size(), 3u); // head, tags, one audio page
    auto zero_length = good;
    // The pre-skip is a little-endian 16-bit number 10 bytes into the head packet, which follows a
    // 28-byte page header, hence 38 and 39. Bytes 0x38 and 0x01 give 312.
    auto const pre_skip = std::uint8_t(good[pages[0] + 38]) | std::uint8_t(good[pages[0] + 39]) << 8;
    set_granule(zero_length, pages[2], pre_skip); // the stream ends where it starts

    std::string const not_format = "OP_ENOTFORMAT: A purported Ogg Opus stream did not begin with an Ogg "
                                   "page, a purported header packet "
                                   "did not start with one of the required strings, \"OpusHead\" or "
                                   "\"OpusTags\", or a link in a chained "
                                   "file was encountered that did not contain any logical Opus streams.";
    std::string const bad_timestamp =
        "OP_EBADTIMESTAMP: The first or last granule position of a link failed basic validity checks.";
    struct row {
        char const* name;
        std::string bytes;
        std::vector<std::string> logged;
        char const* description;
    };
    // The first three rows fail while the stream is opened and log a decoder error. The last opens
    // but holds no samples, so nothing is logged and only the exception tells.
    for (auto const& r : {row{"not ogg", "nonsense", {not_format}, "Not an opus file."},
                          row{"empty", "", {not_format}, "Not an opus file."},
                          row{"headers only", good.substr(0, pages[2]), {bad_timestamp}, "Not an opus file."},
                          row{"no samples", zero_length, {}, "Cannot get number of samples."}}) {
        SCOPED_TRACE(r.name);
        for (bool through_clip : {false, true}) {
            test_support::log_recorder capture;
            // Stands outside the try block: making a clip from bad bytes has to succeed, and the
            // error appears only when a source is made.
            auto const clip = audio::load_opus_clip(r.bytes);
            try {
                if (through_clip)
                    clip->create_source();
                else
                    audio::load_opus(r.bytes);
                ADD_FAILURE() << "no exception";
            } catch (tavrenk::data_error const& e) {
                EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(e), r.description);
                EXPECT_NE(std::string(*boost::get_error_info<boost::throw_function>(e)).find("opus_source"),
                          std::string::npos);
                EXPECT_NE(std::string(*boost::get_error_info<boost::throw_file>(e)).find("audio/opus"),
                          std::string::npos);
            }
            EXPECT_EQ(clip->use_count(), 1); // the half-made source let go of it
            EXPECT_EQ(test_support::lines_at(capture, "err"), r.logged);
        }
    }
}

TEST(opus, decoder_failure_mid_read_ends_the_stream_short) {
    auto bytes = make_opus("48000", 2, "synth 5 sine 440");
    NEED(bytes);
    auto const pages = page_offsets(bytes);
    // Enough pages for the damaged one to lie well away from both the headers and the end.
    ASSERT_GE(pages.size(), 7u);
    bytes[(pages[4] + pages[5]) / 2] ^= 0x55; // a page in the middle fails its checksum and is lost
    auto src = audio::load_opus(bytes);
    // Starts after loading, so the lines compared below come from reading alone.
    test_support::log_recorder capture;
    std::vector<std::int16_t> buffer(src->length());
    auto const got = src->read(buffer.data(), buffer.size());
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, src->length());
    EXPECT_EQ(src->position(), got);
    EXPECT_TRUE(src->at_end());
    EXPECT_EQ(
        test_support::lines_at(capture, "err"),
        std::vector<std::string>{"OP_HOLE: There was a hole in the page sequence numbers (e.g., a page was "
                                 "corrupt or missing)."});
}

TEST(opus, error_codes_outside_the_table) {
    struct row {
        int code;
        std::vector<std::string> logged;
    };
    // Zero logs nothing, -135 has a name but no description, and codes without a name are logged
    // by number, whether positive or negative.
    for (auto const& r :
         {row{0, {}}, row{-135, {"OP_ENOTAUDIO."}}, row{7, {"Unrecognized Opus error code: 7."}},
          row{-140, {"Unrecognized Opus error code: -140."}}}) {
        test_support::log_recorder capture;
        audio::log_opus_error(r.code);
        EXPECT_EQ(test_support::lines_at(capture, "err"), r.logged) << r.code;
    }
}

TEST(audio_source, set_parameters_passes_each_entry_to_set_parameter) {
    struct recording_source : audio::source {
        std::vector<std::pair<std::string, int>> seen;
        std::uint64_t read(std::int16_t*, std::uint64_t) override { return 0; }
        void set_parameter(tavrenk::qstring name, int value) override {
            seen.emplace_back(name.str(), value);
        }
    };
    recording_source src;
    src.set_parameters({});
    EXPECT_TRUE(src.seen.empty());
    src.set_parameters({{"gain", 3}, {"pitch", -1}, {"pan", 0}});
    // Sorting keeps the order in which entries are passed out of the check.
    std::sort(src.seen.begin(), src.seen.end());
    EXPECT_EQ(src.seen, (std::vector<std::pair<std::string, int>>{{"gain", 3}, {"pan", 0}, {"pitch", -1}}));
}
