/*
 * Checks sound effects from decoding through to the state OpenAL reports for buffers, sources and
 * the listener. The fixture opens a real context and loads one effect; init_sound alone leaves
 * sound off, so tests that want playback call start_sound first. Playing adds a source to the
 * shared live_sources, and the tests query those sources directly. The slots in sounds are shared
 * too, so each test that fills them empties them again. The last two tests cover a machine without
 * a device, using a child process.
 */
#include "audio/opus.hpp"
#include "core/exception.hpp"
#include "game/shell/sound.hpp"
#include "support/game_data.hpp"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tavrenk::korvanthine;
namespace bfs = boost::filesystem;

// Each pair is summed and halved: -3 + 0 gives -1, not -2, and 1 - 2 gives 0. The sum needs more
// than 16 bits, as 32767 + 32767 shows. The unpaired 7 at the end is dropped.
TEST(sound_mix, stereo_to_mono_halves_toward_zero) {
    std::vector<std::int16_t> const stereo = {-3, 0, 3, 0, 1, -2, 32767, 32767, -32768, -32768, 100, 50, 7};
    std::vector<std::int16_t> const expected = {-1, 1, 0, 32767, -32768, 75};
    EXPECT_EQ(mix_to_mono(stereo), expected);
    EXPECT_EQ(mix_to_mono(std::vector<std::int16_t>(96000)).size(), 48000u);
}

namespace {

// The effect holds an OpenAL buffer, so it is created after the context opens and released before
// uninit_sound closes it. Reversing either order would leave buffer calls without a context.
class sound_output : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::use_data(game_test::generated_data());
        init_sound();
        ASSERT_NE(al_context, nullptr);
        effect = std::make_unique<Sound>("sounds/clack.opus");
    }
    void TearDown() override {
        effect.reset();
        uninit_sound();
        EXPECT_EQ(al_context, nullptr);
        EXPECT_TRUE(live_sources.empty());
    }

    static ALint source_int(ALuint source, ALenum what) {
        ALint value = 0;
        alGetSourcei(source, what, &value);
        return value;
    }

    std::unique_ptr<Sound> effect;
};

} // namespace

TEST_F(sound_output, effect_is_one_mono_buffer_of_the_whole_clip) {
    auto const source = tavrenk::audio::load_opus(tavrenk::fs::read("sounds/clack.opus"));
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(effect->buffer, AL_SIZE, &size);
    alGetBufferi(effect->buffer, AL_CHANNELS, &channels);
    alGetBufferi(effect->buffer, AL_BITS, &bits);
    alGetBufferi(effect->buffer, AL_FREQUENCY, &frequency);
    // length() counts the samples of both channels, so half of it is the mono sample count, at two
    // bytes each. A length of 96000 gives 48000 samples and 96000 bytes.
    EXPECT_EQ(static_cast<std::uint64_t>(size), 2 * (source->length() / 2));
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(frequency, 48000);
}

TEST_F(sound_output, nothing_plays_or_moves_while_off) {
    ASSERT_FALSE(sound_active);
    play_sound(effect.get(), 256, 0);
    play_sound(effect.get(), 3.0, 4.0, 256);
    place_listener(7, 8, 0);
    EXPECT_TRUE(live_sources.empty());
    // Starting at -1 keeps a query that wrote nothing from passing as the listener's default
    // position of 0.
    ALfloat position[3] = {-1, -1, -1};
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(position[0], 0);
    EXPECT_EQ(position[1], 0);
}

TEST_F(sound_output, placed_and_listener_relative_effects) {
    start_sound();
    // Volume runs to 256 for full gain, so 128 is expected as 0.5. This overload takes map
    // coordinates before the volume.
    play_sound(effect.get(), 2.5, 3.5, 128);
    play_sound(effect.get(), 256, 0);
    ASSERT_EQ(live_sources.size(), 2u);
    ALuint const placed = live_sources[0], fixed = live_sources[1];

    ALfloat gain = 0, position[3] = {};
    alGetSourcef(placed, AL_GAIN, &gain);
    alGetSourcefv(placed, AL_POSITION, position);
    EXPECT_FLOAT_EQ(gain, 0.5f);
    EXPECT_FLOAT_EQ(position[0], 2.5f);
    EXPECT_FLOAT_EQ(position[1], 3.5f);
    EXPECT_EQ(source_int(placed, AL_SOURCE_RELATIVE), AL_FALSE);

    alGetSourcef(fixed, AL_GAIN, &gain);
    alGetSourcefv(fixed, AL_POSITION, position);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    EXPECT_FLOAT_EQ(position[0], 0.0f);
    // A relative source is positioned from the listener, so at 0 it stays with the player wherever
    // place_listener moves.
    EXPECT_EQ(source_int(fixed, AL_SOURCE_RELATIVE), AL_TRUE);
    EXPECT_EQ(source_int(fixed, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(source_int(fixed, AL_SOURCE_STATE), AL_PLAYING);

    // Turning sound off cuts everything at once.
    stop_sound();
    EXPECT_FALSE(sound_active);
    EXPECT_TRUE(live_sources.empty());
    // Emptying the list is not enough: the sources themselves must be deleted, or OpenAL would
    // still know their names.
    EXPECT_FALSE(alIsSource(placed));
    EXPECT_FALSE(alIsSource(fixed));
}

TEST_F(sound_output, finished_sources_are_reaped_at_the_next_play) {
    start_sound();
    for (int i = 0; i < 10; ++i)
        play_sound(effect.get(), 256, 0);
    std::vector<ALuint> const finished = live_sources;
    // The clip has to outlast these eleven calls, since a source that had already ended would be
    // removed here and the count would fall short.
    play_sound(effect.get(), 256, 0);
    EXPECT_EQ(live_sources.size(), 11u) << "sources still playing are kept";

    // Stopping puts each source in the state it reaches when its clip runs out, without waiting.
    // The next play then clears all eleven and adds its own.
    for (ALuint source : live_sources)
        alSourceStop(source);
    play_sound(effect.get(), 256, 0);
    ASSERT_EQ(live_sources.size(), 1u);
    for (ALuint source : finished)
        if (source != live_sources[0]) { // OpenAL may hand a freed name out again
            EXPECT_FALSE(alIsSource(source));
        }
    EXPECT_EQ(source_int(live_sources[0], AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(sound_output, listener_takes_position_and_heading) {
    start_sound();
    place_listener(10.5, 20.5, M_PI / 2);
    ALfloat position[3] = {}, orientation[6] = {};
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(position[0], 10.5f);
    EXPECT_FLOAT_EQ(position[1], 20.5f);
    EXPECT_FLOAT_EQ(position[2], 0.0f);
    // OpenAL takes the facing vector first and the up vector second. A quarter turn faces along
    // negative y, with up along negative z. The tolerance is there because the cosine of M_PI / 2
    // is not exactly 0 in floating point.
    float const expected[6] = {0, -1, 0, 0, 0, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(orientation[i], expected[i], 1e-6) << i;
}

TEST_F(sound_output, effects_decoded_together_land_in_their_own_slots) {
    SoundDecoding decoding;
    decoding.finish();
    for (int i = 0; i < num_sounds; ++i) {
        ASSERT_NE(sounds[i], nullptr) << i;
        auto const source =
            tavrenk::audio::load_opus(tavrenk::fs::read(std::string("sounds/") + sound_names[i]));
        ALint size = 0;
        alGetBufferi(sounds[i]->buffer, AL_SIZE, &size);
        // Comparing each slot with its own file's length catches clips that landed in another
        // slot, wherever their lengths differ.
        EXPECT_EQ(static_cast<std::uint64_t>(size), 2 * (source->length() / 2)) << sound_names[i];
        delete sounds[i];
        // The slots outlive the test, and a later one expects unfilled slots to be null.
        sounds[i] = nullptr;
    }
}

TEST(sound_decoding, the_first_slot_that_fails_is_reported_and_the_ones_before_it_filled) {
    test_support::temp_dir data;
    bfs::create_directories(data.path / "sounds");
    for (int i = 0; i < num_sounds; ++i) {
        auto const name = std::string("sounds/") + sound_names[i];
        if (i == 3)
            data.write(name, "OggS but not a clip");
        else if (i != 27)
            bfs::copy_file(game_test::generated_data() / name, data.path / name);
    }
    game_test::use_data(data.path);
    {
        // The scope ends this decoding before the slots are inspected and slot 3's file is
        // replaced.
        SoundDecoding decoding;
        EXPECT_THROW(decoding.finish(), tavrenk::data_error)
            << "the damaged slot 3 comes before the missing 27";
    }
    for (int i = 0; i < num_sounds; ++i) {
        // Only slots 0 to 2 are filled. Intact clips after the damaged one are not kept, even
        // though their files could be decoded.
        EXPECT_EQ(sounds[i] != nullptr, i < 3) << i;
        delete sounds[i];
        sounds[i] = nullptr;
    }

    // A slot missing its file alone is reported as missing.
    data.write("sounds/" + std::string(sound_names[3]),
               tavrenk::fs::read(std::string("sounds/") + sound_names[2]));
    // With slot 3 mended by a copy of slot 2's clip, the absent file of slot 27 is the first
    // failure left, and the exception type changes with it.
    SoundDecoding decoding;
    EXPECT_THROW(decoding.finish(), tavrenk::file_not_found);
    for (Sound*& sound : sounds) {
        delete sound;
        sound = nullptr;
    }
}

// Run in a child whose OpenAL finds no device.
TEST(sound_without_device, child_run) {
    if (!std::getenv("TAVRENK_SOUND_CHILD")) GTEST_SKIP() << "runs only as the child of GameRunsSilently";
    game_test::use_data(game_test::generated_data());
    init_sound();
    // Without a context, every call below must still return normally, and playing must add no
    // source.
    EXPECT_EQ(al_context, nullptr);
    Sound effect("sounds/clack.opus");
    start_sound();
    play_sound(&effect, 256, 0);
    play_sound(&effect, 1.0, 2.0, 256);
    place_listener(1, 2, 3);
    EXPECT_TRUE(live_sources.empty());
    stop_sound();
    uninit_sound();
    std::fflush(stdout);
}

TEST(sound_without_device, game_runs_silently) {
    auto const child = test_support::run_capturing(1, [] {
        setenv("TAVRENK_SOUND_CHILD", "1", 1);
        // OpenAL Soft reads this variable to choose its output drivers. An unknown name leaves it
        // none, so opening a device fails even on a machine that has one.
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        // The test binary runs itself again with a filter for child_run alone. Both variables are
        // set before this call because the new program image inherits them.
        execl("/proc/self/exe", "test_game", "--gtest_filter=sound_without_device.child_run", nullptr);
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << child.text;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.text;
    EXPECT_NE(child.text.find("Error initializing OpenAL: "), std::string::npos) << child.text;
    // A zero exit status is not enough, since GoogleTest also returns 0 when the only test is
    // skipped or the filter matches nothing. This line proves that child_run really ran.
    EXPECT_NE(child.text.find("[  PASSED  ] 1 test"), std::string::npos) << child.text;
}
