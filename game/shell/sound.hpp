#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// OpenAL's context, opaque here so that the game's files do not all compile OpenAL's headers; the
// same alias as <AL/alc.h> declares.
struct ALCcontext_struct;
using ALCcontext = ALCcontext_struct;

namespace tavrenk::korvanthine {

// One effect, decoded once and held in an OpenAL buffer that lives until OpenAL closes.
class Sound {
public:
    explicit Sound(char const* name);
    // An effect already decoded and mixed to mono.
    explicit Sound(std::vector<std::int16_t> const& mono);
    Sound(Sound const&) = delete;
    Sound& operator=(Sound const&) = delete;

    static Sound* load(char* name);
    static Sound* load_wav(char* name);

    unsigned buffer = 0; // an OpenAL buffer name
};

class SoundInstance {
public:
    // Plays the sound once on a new source; volume 256 is full gain; the third argument is unused.
    static void create(Sound* sound, int volume, int, bool positional, double x, double y);
};

inline constexpr int num_sounds = 35;
extern std::array<char const*, num_sounds> const sound_names;
extern std::array<Sound*, num_sounds> sounds;

extern ALCcontext* al_context;
extern bool sound_active;
extern std::vector<unsigned> live_sources; // OpenAL source names

// The effect in the bytes of an Ogg Opus file, decoded and mixed to mono. It touches nothing shared,
// so several may run at once.
std::vector<std::int16_t> decode_effect(std::string const& bytes);

// The files of `sounds`, in slot order.
std::vector<std::string> effect_files();

// Effects on their way in: made, it reads the files in order on this thread and starts decoding them
// on a few others, so that the caller can go on with other work meanwhile.
class SoundDecoding {
public:
    explicit SoundDecoding(std::vector<std::string> files = effect_files());
    ~SoundDecoding();
    SoundDecoding(SoundDecoding const&) = delete;
    SoundDecoding& operator=(SoundDecoding const&) = delete;

    // The effect of one of the files, once the decoders are done; throws that file's failure. An
    // OpenAL context made before this call holds the samples.
    std::unique_ptr<Sound> take(std::string const& file);
    // Fills `sounds` in slot order from the files of `effect_files()`; the first slot that failed
    // throws its failure, with the slots before it filled.
    void finish();

private:
    struct slots;
    std::unique_ptr<slots> slots_;
};

void init_sound();
void uninit_sound();
void start_sound();
void stop_sound();
void make_quiet();

void play_sound(Sound* sound, int volume, int);
void play_sound(Sound* sound, double x, double y, int volume);
void place_listener(double x, double y, double angle);

// Interleaved stereo to mono, each pair's sum halved toward zero.
std::vector<std::int16_t> mix_to_mono(std::vector<std::int16_t> const& stereo);

} // namespace tavrenk::korvanthine
