/*
 * Loads the game's effects and plays them through OpenAL. Files are read on the calling thread,
 * decoded to mono by several threads, and put into OpenAL buffers when they are taken, so
 * init_sound has to come before that for the samples to be kept. Playing needs both a context and
 * sound_active; without a context, playing and placing the listener do nothing. Each played sound
 * gets its own source, recorded in live_sources until a later play finds it no longer playing or
 * everything is silenced.
 */
#include "game/shell/sound.hpp"

#include "audio/opus.hpp"
#include "core/exception.hpp"
#include "util/fs/data_path.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>

namespace tavrenk::korvanthine {

static_assert(std::is_same_v<ALuint, unsigned>, "sound names are kept as unsigned in the header");

// The position in this table is the effect's slot in `sounds`, so reordering names changes which
// effect a slot plays. A new name needs num_sounds raised as well; a count larger than the list
// would leave null names at the end.
std::array<char const*, num_sounds> const sound_names = {
    "clack.opus",    "spell0.opus",       "glassexp.opus",     "switch.opus",
    "dungeon.opus",  "cemntblk.opus",     "close_door.opus",   "open_door.opus",
    "dying_6.opus",  "bangsht.opus",      "wind1.opus",        "lightnin.opus",
    "krasch.opus",   "swingmis.opus",     "swordswn.opus",     "spell1.opus",
    "congrats.opus", "lowtwng.opus",      "madgigl.opus",      "laugh1.opus",
    "3.opus",        "fire.opus",         "fire000.opus",      "sound1.opus",
    "ah.opus",       "slimesound02.opus", "slimesound01.opus", "thud.opus",
    "dying_1.opus",  "dying_2.opus",      "dying_3.opus",      "dying_4.opus",
    "dying_5.opus",  "dying_7.opus",      "eggsplat.opus",
};

std::array<Sound*, num_sounds> sounds{};
ALCcontext* al_context = nullptr;
bool sound_active = false;
std::vector<ALuint> live_sources;

namespace {

// OpenAL may hand back no text at all, for instance when no context is current.
char const* text_or_empty(char const* text) {
    return text ? text : "";
}

void report(char const* prefix, char const* text) {
    std::printf("%s%s\n", prefix, text_or_empty(text));
}

// alGetError also clears the recorded error, so checking after each call ties a message to that
// call. Errors are only printed, and the caller carries on.
void check_al(char const* prefix) {
    ALenum const error = alGetError();
    if (error != AL_NO_ERROR) report(prefix, alGetString(error));
}

void delete_source(ALuint source) {
    alDeleteSources(1, &source);
    check_al("Error deleting sound source: ");
}

} // namespace

// The samples are added as int, so two of 32767 do not overflow before halving. For example 3 and
// 4 give 3, and -3 and -4 give -3. A last sample without a partner is dropped.
std::vector<std::int16_t> mix_to_mono(std::vector<std::int16_t> const& stereo) {
    std::vector<std::int16_t> mono(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<std::int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
    return mono;
}

Sound::Sound(char const* name) : Sound(decode_effect(fs::read(name))) {}

Sound::Sound(std::vector<std::int16_t> const& mono) {
    // Without a context there is nothing to hold the samples; the effect was still read and decoded,
    // so that a missing or broken one is noticed the same way.
    if (!al_context) return;
    alGenBuffers(1, &buffer);
    check_al("Error generating sound buffer: ");
    alBufferData(buffer, AL_FORMAT_MONO16, mono.data(), static_cast<ALsizei>(mono.size() * 2), 48000);
    check_al("Error loading WAV file: ");
}

std::vector<std::int16_t> decode_effect(std::string const& bytes) {
    std::unique_ptr<audio::source> source = audio::load_opus_clip(bytes)->create_source();
    std::vector<std::int16_t> stereo(source->length());
    source->read(stereo.data(), stereo.size());
    return mix_to_mono(stereo);
}

std::vector<std::string> effect_files() {
    std::vector<std::string> files;
    for (char const* name : sound_names)
        files.push_back(std::string("sounds/") + name);
    return files;
}

// Decoding is most of the start-up's work; the file system belongs to the main thread, so only the
// decoders run elsewhere.
struct SoundDecoding::slots {
    struct slot {
        std::string file;
        std::string bytes;
        std::vector<std::int16_t> mono;
        std::exception_ptr failure;
    };
    // Sized before the helpers start and not resized afterwards, since they hold on to its
    // elements by index.
    std::vector<slot> slot;
    std::atomic<std::size_t> next{0};
    // Declared last so that it is destroyed first: each jthread joins in its destructor, while the
    // slots and the counter it uses still exist.
    std::vector<std::jthread> helpers;

    void decode() {
        // The atomic increment hands each index to exactly one thread, so the slots need no lock.
        // A slot whose file could not be read is passed over and keeps its first failure.
        for (std::size_t i; (i = next++) < slot.size();)
            if (!slot[i].failure) try {
                    slot[i].mono = decode_effect(slot[i].bytes);
                    slot[i].bytes = {};
                } catch (...) {
                    // An exception leaving a helper thread would end the program, so it is stored
                    // here for take to throw on the caller's thread.
                    slot[i].failure = std::current_exception();
                }
    }
};

SoundDecoding::SoundDecoding(std::vector<std::string> files) : slots_(std::make_unique<slots>()) {
    slots_->slot.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& slot = slots_->slot[i];
        slot.file = std::move(files[i]);
        try {
            // A failed read is kept in its slot, so the other files still load and the failure
            // appears only when this file is taken.
            slot.bytes = fs::read(slot.file);
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }
    // One thread fewer than the hardware offers, between 1 and 7, because the caller joins in
    // during take. An unknown count of 0 gives 1 helper, 16 gives 7, and there are never more
    // helpers than files.
    std::size_t const helpers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1;
    slots_->helpers.resize(std::min(helpers, files.size()));
    for (auto& helper : slots_->helpers)
        helper = std::jthread([s = slots_.get()] { s->decode(); });
}

SoundDecoding::~SoundDecoding() = default;

std::unique_ptr<Sound> SoundDecoding::take(std::string const& file) {
    // The caller helps with whatever is unclaimed; clearing the helpers then joins them, so no
    // slot is still being written when the search starts. Later calls find both steps already done
    // and go straight to the search.
    slots_->decode();
    slots_->helpers.clear();
    for (auto& slot : slots_->slot)
        if (slot.file == file) {
            if (slot.failure) std::rethrow_exception(slot.failure);
            return std::make_unique<Sound>(slot.mono);
        }
    BOOST_THROW_EXCEPTION(error("No sound %s is being decoded", file));
}

void SoundDecoding::finish() {
    // release passes ownership to the raw pointers in `sounds`. The first take waits for all the
    // decoding, the rest only make buffers.
    for (int i = 0; i < num_sounds; ++i)
        sounds[i] = take(std::string("sounds/") + sound_names[i]).release();
}

Sound* Sound::load(char* name) {
    return new Sound(name);
}
Sound* Sound::load_wav(char* name) {
    return new Sound(name);
}

void init_sound() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        report("Error initializing OpenAL: ", alcGetString(nullptr, alcGetError(nullptr)));
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context && alcMakeContextCurrent(context)) {
        al_context = context;
    } else {
        // The error text is fetched before the device it belongs to is closed.
        report("Error initializing OpenAL: ", alcGetString(device, alcGetError(device)));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    check_al("Error initializing OpenAL: ");
}

void uninit_sound() {
    // Sources are deleted while their context is still current. After that the context is detached
    // before it is destroyed, and its device is looked up beforehand because it can be closed only
    // once the context is gone.
    stop_sound();
    if (!al_context) return;
    alcMakeContextCurrent(nullptr);
    ALCdevice* device = alcGetContextsDevice(al_context);
    alcDestroyContext(al_context);
    alcCloseDevice(device);
    al_context = nullptr;
    ALCenum const error = alcGetError(nullptr);
    if (error != ALC_NO_ERROR) report("Error uninitializing OpenAL: ", alcGetString(nullptr, error));
}

void SoundInstance::create(Sound* sound, int volume, int, bool positional, double x, double y) {
    if (!al_context) return;
    // Finished sources are cleared away here, on the next play, so the list does not grow with
    // every sound. A source that is still playing is left alone, which lets the same effect
    // overlap itself.
    std::erase_if(live_sources, [](ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        delete_source(source);
        return true;
    });

    ALuint source = 0;
    alGenSources(1, &source);
    check_al("Error generating sound source: ");
    live_sources.push_back(source);

    ALfloat position[3] = {0, 0, 0};
    if (positional) {
        // Volume is applied to positional sounds only: 128 gives a gain of 0.5.
        alSourcef(source, AL_GAIN, static_cast<ALfloat>(volume) / 256);
        check_al("Error setting sound gain: ");
        position[0] = static_cast<ALfloat>(x);
        position[1] = static_cast<ALfloat>(y);
    } else {
        // Relative to the listener, the position (0, 0, 0) is the listener's own place, so the
        // sound does not change as the player moves.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        check_al("Error setting sound relative state: ");
    }
    alSourcefv(source, AL_POSITION, position);
    check_al("Error setting sound source position: ");
    alSourceQueueBuffers(source, 1, &sound->buffer);
    check_al("Error queueing sound buffer: ");
    alSourcePlay(source);
    check_al("Error playing sound source: ");
}

void make_quiet() {
    for (ALuint source : live_sources)
        delete_source(source);
    live_sources.clear();
}

void start_sound() {
    sound_active = true;
}

void stop_sound() {
    if (!sound_active) return;
    make_quiet();
    sound_active = false;
}

void play_sound(Sound* sound, int volume, int) {
    if (sound_active) SoundInstance::create(sound, volume, 0, false, 0, 0);
}

void play_sound(Sound* sound, double x, double y, int volume) {
    if (sound_active) SoundInstance::create(sound, volume, 0, true, x, y);
}

void place_listener(double x, double y, double angle) {
    if (!sound_active || !al_context) return;
    ALfloat const position[3] = {static_cast<ALfloat>(x), static_cast<ALfloat>(y), 0};
    alListenerfv(AL_POSITION, position);
    check_al("Error positioning listener: ");
    // The first three numbers are the facing direction, the last three the up direction. Angle 0
    // faces +x and a quarter turn faces -y; up is -z.
    ALfloat const orientation[6] = {
        static_cast<ALfloat>(std::cos(angle)), static_cast<ALfloat>(-std::sin(angle)), 0, 0, 0, -1};
    alListenerfv(AL_ORIENTATION, orientation);
    check_al("Error orienting listener: ");
}

} // namespace tavrenk::korvanthine
