/*
 * Checks a writer that builds nested RIFF chunks in memory. Opening a chunk writes its code and a
 * zero size, bytes are then appended, and closing it fills in the size, so opens and closes must
 * pair up from the inside out. The layouts are compared byte by byte, and a complete wave file is
 * also read back by Python's `wave` module.
 */
#include "util/riff.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>

using tavrenk::riff_writer;

namespace {

// Building from integers keeps zero bytes, which a plain string literal would end at.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::string const size4 = bytes({4, 0, 0, 0});

} // namespace

TEST(riff_writer, layouts_and_sizes) {
    {
        riff_writer w(tavrenk::qstring("WAVE"));
        EXPECT_EQ(w.str(), "RIFF" + bytes({0, 0, 0, 0}) + "WAVE"); // nothing closed yet
        w.close_chunk();
        EXPECT_EQ(w.str(), "RIFF" + size4 + "WAVE");
    }
    {
        riff_writer w(0x45564157u); // "WAVE", least significant byte first
        w.open_chunk(tavrenk::qstring("data")).write_bytes(bytes({1, 2, 3}));
        w.close_chunk();
        w.close_chunk();
        // The data chunk states its 3 real bytes, but its pad byte counts in the parent: 4 for
        // WAVE + 8 for the header + 3 + 1 = 16.
        EXPECT_EQ(w.str(), "RIFF" + bytes({16, 0, 0, 0}) + "WAVEdata" + bytes({3, 0, 0, 0, 1, 2, 3, 0}));
    }
    {
        riff_writer w(tavrenk::qstring("AVI extra")); // only the first four characters count
        w.open_chunk(tavrenk::qstring("even")).write_bytes("ab");
        w.close_chunk();
        w.open_chunk(tavrenk::qstring("none"));
        w.close_chunk();
        w.open_list(tavrenk::qstring("INFO"));
        w.close_chunk();
        w.open_list(tavrenk::qstring("INFO"));
        w.open_chunk(tavrenk::qstring("ISFT")).write_bytes("abcd");
        w.close_chunk();
        w.close_chunk();
        w.close_chunk();
        w.close_chunk(); // one too many: nothing happens
        // The outer size adds up as 4 for the form, 8 + 2 for "even", 8 for "none", 12 for the
        // empty list and 8 + 16 for the filled one, 58 in total.
        EXPECT_EQ(w.str(), "RIFF" + bytes({58, 0, 0, 0}) + "AVI " + "even" + bytes({2, 0, 0, 0}) + "ab" +
                               "none" + bytes({0, 0, 0, 0}) + "LIST" + size4 + "INFO" + "LIST" +
                               bytes({16, 0, 0, 0}) + "INFO" + "ISFT" + size4 + "abcd");
    }
    {
        riff_writer w(tavrenk::qstring("ab")); // short codes are padded with blanks
        EXPECT_EQ(w.str().substr(8), "ab  ");
    }
}

TEST(riff_writer, wave_file_reads_back_with_python) {
    if (!test_support::have_tool("python3")) GTEST_SKIP() << "python3 missing";
    unsigned const channels = 2, rate = 22050, frames = 1001;
    std::string samples;
    for (unsigned i = 0; i < frames * channels; ++i) {
        // The unsigned arithmetic wraps and the cast keeps 16 bits: sample 0 is -5000, or 0xEC78,
        // stored as 78 EC.
        auto const v = static_cast<std::uint16_t>(i * 37 - 5000);
        samples += static_cast<char>(v & 0xFF);
        samples += static_cast<char>(v >> 8);
    }

    riff_writer w(tavrenk::qstring("WAVE"));
    auto& fmt = w.open_chunk(tavrenk::qstring("fmt "));
    fmt.write_u16_le(1); // PCM
    fmt.write_u16_le(channels);
    fmt.write_u32_le(rate);
    // Bytes per second: 22050 * 2 channels * 2 bytes = 88200; the next field is the 4 bytes of one
    // frame.
    fmt.write_u32_le(rate * channels * 2);
    fmt.write_u16_le(channels * 2);
    fmt.write_u16_le(16);
    w.close_chunk();
    // A list with an odd-sized chunk before the data: readers must follow the padding.
    w.open_list(tavrenk::qstring("INFO"));
    // The explicit length 5 keeps the closing zero in the chunk and makes its size odd.
    w.open_chunk(tavrenk::qstring("INAM")).write_bytes(std::string("tone\0", 5));
    w.close_chunk();
    w.close_chunk();
    w.open_chunk(tavrenk::qstring("data")).write_bytes(samples);
    w.close_chunk();
    w.close_chunk();

    test_support::temp_dir dir;
    auto const file = dir.write("out.wav", w.str());
    // `readframes` is asked for more frames than the file has, so surplus frames would show up in
    // the report too.
    auto const report =
        test_support::run_command("python3 -c \"import wave,sys; f=wave.open(sys.argv[1]); "
                                  "print(f.getnchannels(), f.getsampwidth(), f.getframerate(), "
                                  "f.getnframes(), f.readframes(1 << 20).hex())\" " +
                                  file);
    std::ostringstream expected;
    expected << channels << " 2 " << rate << " " << frames << " " << test_support::hex(samples) << "\n";
    EXPECT_EQ(report, expected.str());
}
