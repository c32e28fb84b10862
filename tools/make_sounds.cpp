// Synthesises the game's sound effects from their recipes and encodes each
// as an Ogg Opus file at 48 kHz.
#include "tools/canvas.hpp"
#include "tools/table.hpp"

#include <opus/opusenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Builds each sound as a mono buffer of float samples from a table row holding a name, a recipe
// and settings. main passes the row to recipe, which layers noise sweeps, decaying partials,
// plucked strings and voices with add, sometimes by calling itself for a simpler sound. The result
// is scaled to its peak and encoded into a string, which main writes out. Noise comes from
// generators seeded by the row's position, so moving a row changes how its sound turns out.
constexpr int rate = 48000;
constexpr float pi = 3.14159265f;
using buffer = std::vector<float>;

// A missing key yields the caller's fallback, so each recipe sets its own defaults. Numbers are
// parsed at every lookup, and text that does not start with a number throws.
struct params {
    std::map<std::string, std::string> values;
    float operator()(std::string const& key, float fallback) const {
        auto const it = values.find(key);
        return it == values.end() ? fallback : std::stof(it->second);
    }
    std::string text(std::string const& key, std::string const& fallback) const {
        auto const it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

// A linear congruential generator that relies on unsigned wrap-around. Equal seeds give equal
// sequences, so layers that should differ need different seeds.
class noise {
public:
    explicit noise(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    float operator()() {
        s_ = s_ * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which are more random than the lower ones and fit a float
        // exactly. The result runs from -1 up to just below 1.
        return static_cast<float>(s_ >> 8) / static_cast<float>(1 << 23) - 1;
    }

private:
    std::uint32_t s_;
};

// A two-pole filter (lowpass, highpass or bandpass) whose frequency may
// change from sample to sample.
class filter {
public:
    enum kind { low, high, band };
    filter(kind k, float q = 0.707f) : k_(k), q_(q) {}
    float operator()(float x, float freq) {
        // Keeps the frequency between 20 and 21600 Hz, below half the sample rate, where the
        // coefficients still make sense.
        freq = std::clamp(freq, 20.0f, rate * 0.45f);
        // freq_ starts at -1, which no clamped frequency equals, so the first call always tunes.
        // Later calls recompute only on a change.
        if (freq != freq_) tune(freq);
        float const y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older sample must be saved before the newer one replaces it. This history survives
        // retuning, which lets a sweep glide, so every signal needs a filter of its own.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    // Computes second-order coefficients from the angle w and the sharpness q_; a higher q_ gives
    // a narrower band. Dividing by a0 spares the per-sample formula that factor.
    void tune(float freq) {
        freq_ = freq;
        float const w = 2 * pi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q_);
        float const a0 = 1 + alpha;
        if (k_ == low)
            b0_ = (1 - cw) / 2, b1_ = 1 - cw, b2_ = (1 - cw) / 2;
        else if (k_ == high)
            b0_ = (1 + cw) / 2, b1_ = -(1 + cw), b2_ = (1 + cw) / 2;
        else
            b0_ = alpha, b1_ = 0, b2_ = -alpha;
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    kind k_;
    float q_, freq_ = -1;
    float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Fractions of a sample are dropped; 0.5 seconds gives 24000 samples.
buffer silence(float seconds) {
    return buffer(static_cast<std::size_t>(seconds * rate), 0.0f);
}

// Rises in a straight line to 1 at the end of the attack, then falls to about 37% with every
// further decay seconds.
float env(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Mixes into what is there and lengthens the target when the new part runs past its end, so a clip
// can outlast its nominal length. The start time must not be negative.
void add(buffer& to, buffer const& from, float at, float gain = 1) {
    auto const start = static_cast<std::size_t>(at * rate);
    if (to.size() < start + from.size()) to.resize(start + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i)
        to[start + i] += from[i] * gain;
}

// Filtered noise whose cutoff glides from f0 to f1, shaped by an envelope.
buffer noise_sweep(std::uint32_t seed, float length, filter::kind k, float f0, float f1, float attack,
                   float decay, float q = 0.707f) {
    buffer b = silence(length);
    noise n(seed);
    filter f(k, q);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float const t = static_cast<float>(i) / rate, u = t / length;
        // The cutoff moves by equal ratios, not equal steps: from 400 to 100 Hz it passes 200
        // halfway. Both ends must therefore be above zero.
        b[i] = f(n(), f0 * std::pow(f1 / f0, u)) * env(t, attack, decay);
    }
    return b;
}

// A decaying sum of partials: bells, rings, chimes and metal.
buffer partials(float length, std::vector<std::pair<float, float>> const& freq_gain, float decay,
                float attack = 0.002f) {
    buffer b = silence(length);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float const t = static_cast<float>(i) / rate;
        float s = 0;
        // Later entries fade faster, so the order of the list matters: with a decay of 0.3 the
        // first partial uses 0.3 and the third 0.15.
        for (std::size_t k = 0; k < freq_gain.size(); ++k)
            s += freq_gain[k].second * std::sin(2 * pi * freq_gain[k].first * t) *
                 std::exp(-t / (decay / (1 + 0.5f * k)));
        b[i] = s * std::min(1.0f, t / attack);
    }
    return b;
}

// A plucked string (delay line with averaging).
buffer pluck(std::uint32_t seed, float freq, float length, float damping) {
    buffer b = silence(length);
    // The length of the line sets the pitch: 82 Hz needs 585 samples. A frequency above the sample
    // rate would leave the line empty.
    std::vector<float> line(static_cast<std::size_t>(rate / freq));
    noise n(seed);
    for (float& v : line)
        v = n();
    std::size_t p = 0;
    for (float& out : b) {
        std::size_t const q = (p + 1) % line.size();
        out = line[p];
        // Averaging neighbours dulls the tone a little on each pass round the line, and a damping
        // below 1 makes it die away.
        line[p] = (line[p] + line[q]) * 0.5f * damping;
        p = q;
    }
    return b;
}

// A voice: a glottal pulse train through three formant filters. Pitch glides
// from p0 to p1; syllables > 1 breaks it into "ha-ha" bursts.
buffer voice(std::uint32_t seed, params const& p) {
    static std::map<std::string, std::array<float, 3>> const formants{{"a", {800, 1200, 2800}},
                                                                      {"e", {450, 1900, 2600}},
                                                                      {"i", {300, 2300, 3000}},
                                                                      {"o", {480, 820, 2700}},
                                                                      {"u", {330, 700, 2500}}};
    // A vowel outside the table makes at() throw, which ends the run with an error.
    auto const fm = formants.at(p.text("vowel", "a"));
    // Without pitch_end the voice drops to 70% of its starting pitch, from 160 to 112 Hz by
    // default.
    float const length = p("length", 0.8f), p0 = p("pitch", 160), p1 = p("pitch_end", p0 * 0.7f);
    float const vibrato = p("vibrato", 0.02f), breath = p("breath", 0.15f);
    int const syllables = static_cast<int>(p("syllables", 1));
    buffer b = silence(length);
    noise n(seed);
    filter f1(filter::band, 6), f2(filter::band, 8), f3(filter::band, 10), aspirate(filter::high);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float const t = static_cast<float>(i) / rate, u = t / length;
        float const pitch = (p0 + (p1 - p0) * u) * (1 + vibrato * std::sin(2 * pi * 6 * t));
        // The phase is summed step by step because the pitch keeps changing; deriving it from t
        // would distort the glide. Wrapping keeps it between 0 and 1.
        phase += pitch / rate;
        phase -= std::floor(phase);
        float const pulse = 1 - 2 * phase; // bright sawtooth source
        float const src = pulse * (1 - breath) + n() * breath;
        float s = f1(src, fm[0]) + 0.6f * f2(src, fm[1]) + 0.3f * f3(src, fm[2]);
        // Fades in over 20 ms and out over the last 120 ms, so the clip does not start or stop
        // with a click.
        float amp = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / 0.12f);
        if (syllables > 1) {
            // Position within the current syllable, from 0 to 1. With three syllables the clip's
            // midpoint gives 1.5, hence 0.5, where the burst has already decayed to about 19%.
            float const syl = std::fmod(u * syllables, 1.0f);
            amp *= syl < 0.08f ? 0.3f + syl / 0.08f * 0.7f : std::exp(-(syl - 0.08f) * 4);
            // A puff of breath opens each syllable. The filter runs on outside the puff as well,
            // so its state stays continuous.
            s += aspirate(n(), 1500) * 0.4f * (syl < 0.1f ? 1.0f : 0.0f);
        }
        b[i] = s * amp;
    }
    return b;
}

// Picks the recipe by name and throws for an unknown one. len is only a default for those that use
// it; several, such as click and thud, have fixed lengths.
buffer recipe(std::string const& name, std::uint32_t seed, params const& p) {
    float const len = p("length", 0.5f);
    if (name == "voice") return voice(seed, p);
    if (name == "click") { // a hard, short knock
        buffer b = noise_sweep(seed, 0.12f, filter::band, p("freq", 2500), p("freq", 2500) * 0.6f, 0.0005f,
                               0.012f, 3);
        add(b, partials(0.12f, {{p("freq", 2500) * 0.4f, 0.5f}}, 0.02f), 0);
        return b;
    }
    if (name == "switch") { // click, then the lever's clunk
        // The row's settings go on to the click, so freq tunes it, while the clunk 0.07 seconds
        // later is fixed.
        buffer b = recipe("click", seed, p);
        add(b, noise_sweep(seed + 1, 0.25f, filter::low, 900, 200, 0.002f, 0.05f), 0.07f, 1.5f);
        add(b, partials(0.25f, {{180, 0.6f}, {410, 0.3f}}, 0.05f), 0.07f);
        return b;
    }
    if (name == "zap") { // a magical sweep with shimmer
        buffer b = silence(len);
        float phase = 0, f0 = p("from", 300), f1 = p("to", 2400);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float const t = static_cast<float>(i) / rate, u = t / len;
            // Counts cycles, so the second sine below, at 6 pi, is the third harmonic. from and to
            // must be above zero for the ratio to work.
            phase += (f0 * std::pow(f1 / f0, u)) * (1 + 0.05f * std::sin(2 * pi * 30 * t)) / rate;
            b[i] = (std::sin(2 * pi * phase) + 0.4f * std::sin(6 * pi * phase)) * std::sin(pi * u) * 0.5f;
        }
        add(b, noise_sweep(seed, len, filter::band, 2000, 6000, 0.05f, len / 2, 4), 0, 0.6f);
        return b;
    }
    if (name == "shatter") { // glass: a crack and falling shards
        buffer b = noise_sweep(seed, 0.3f, filter::high, 2500, 4000, 0.001f, 0.05f);
        noise n(seed);
        for (int i = 0; i < 14; ++i) {
            // Maps noise from -1..1 to 2500..6000 Hz. The shards start as late as 0.52 seconds, so
            // add lengthens the 0.3 second crack.
            float const f = 2500 + 3500 * (n() + 1) / 2;
            add(b, partials(0.3f, {{f, 0.5f}, {f * 1.7f, 0.25f}}, 0.05f), 0.02f + 0.5f * (n() + 1) / 2, 0.5f);
        }
        return b;
    }
    if (name == "grind") { // stone or iron dragged: rough noise with a jitter
        buffer b =
            noise_sweep(seed, len, filter::band, p("freq", 300), p("freq", 300) * 1.2f, 0.08f, len, 1.5f);
        // A seed apart from the sweep's keeps the jitter from following the same noise.
        noise n(seed + 7);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float const t = static_cast<float>(i) / rate;
            b[i] *= (0.6f + 0.4f * std::sin(2 * pi * p("rattle", 13) * t + n() * 0.3f)) *
                    std::min(1.0f, (len - t) / 0.1f);
        }
        // Twelve clinks a second, cycling through 1900, 2200 and 2500 Hz. They are added after the
        // fade above, so it does not soften them.
        if (p("chain", 0) > 0)
            for (int i = 0; i < static_cast<int>(len * 12); ++i)
                add(b, partials(0.08f, {{1900.f + 300 * (i % 3), 0.3f}, {3100, 0.15f}}, 0.02f), i / 12.0f,
                    0.4f);
        return b;
    }
    if (name == "creak") { // a hinge: a rasping, gliding tone
        buffer b = silence(len);
        float phase = 0;
        noise n(seed);
        filter f(filter::band, 5);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float const t = static_cast<float>(i) / rate, u = t / len;
            float const pitch = p("from", 90) + (p("to", 160) - p("from", 90)) * u;
            phase += pitch * (1 + 0.15f * n()) / rate;
            phase -= std::floor(phase);
            // A pulse that is high for a tenth of each cycle and slightly negative for the rest,
            // which keeps its average near zero before the filter.
            b[i] = f(phase < 0.1f ? 1.0f : -0.1f, 1200) * std::sin(pi * u);
        }
        // The thud has its own settings rather than the row's. It starts 0.05 seconds before the
        // hinge ends and so lengthens the clip by about 0.4 seconds.
        if (p("slam", 0) > 0)
            add(b, recipe("thud", seed + 3, params{{{"freq", "120"}}}), len - 0.05f, p("slam", 0));
        return b;
    }
    if (name == "thud") { // a heavy, dull impact
        buffer b = noise_sweep(seed, 0.45f, filter::low, p("freq", 220), 60, 0.002f, 0.08f);
        add(b, partials(0.45f, {{p("freq", 220) * 0.4f, 0.8f}}, 0.09f), 0);
        if (p("rattle", 0) > 0)
            add(b, noise_sweep(seed + 1, 0.35f, filter::band, 1500, 900, 0.005f, 0.07f, 2), 0.02f,
                p("rattle", 0));
        return b;
    }
    if (name == "bang") { // an explosion or a shot: sharp crack and a rumble
        buffer b = noise_sweep(seed, len, filter::low, 6000, 120, 0.001f, len / 4);
        add(b, noise_sweep(seed + 1, len, filter::low, 160, 60, 0.01f, len / 2), 0, 1.5f);
        return b;
    }
    if (name == "thunder") { // lightning: a crack, then rolling rumble
        buffer b = noise_sweep(seed, 0.3f, filter::high, 3000, 1500, 0.001f, 0.04f);
        // The rumble is built apart from the crack so that the 3 Hz swell, between 0.4 and 1,
        // shapes only the rumble.
        buffer r = noise_sweep(seed + 2, len, filter::low, 400, 80, 0.05f, len / 3);
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] *= 0.7f + 0.3f * std::sin(2 * pi * 3 * static_cast<float>(i) / rate);
        add(b, r, 0.05f, 2);
        return b;
    }
    if (name == "crash") { // something breaking apart: noise plus clattering pieces
        buffer b = noise_sweep(seed, len, filter::low, 5000, 500, 0.002f, len / 3);
        noise n(seed);
        for (int i = 0; i < 10; ++i)
            add(b, partials(0.2f, {{700 + 900 * (n() + 1), 0.4f}, {2600, 0.1f}}, 0.03f),
                0.05f + 0.4f * (n() + 1) / 2, 0.6f);
        return b;
    }
    if (name == "whoosh") { // a blade or a missile through the air
        // The attack takes 40% of the length, so the sound swells as if approaching before it
        // fades.
        buffer b = noise_sweep(seed, len, filter::band, p("from", 500), p("to", 2500), len * 0.4f,
                               len * 0.25f, 2.5f);
        if (p("ring", 0) > 0)
            add(b, partials(0.6f, {{2650, 0.3f}, {4020, 0.15f}, {5400, 0.1f}}, 0.15f, 0.01f), len * 0.5f,
                p("ring", 0));
        return b;
    }
    if (name == "fanfare") { // a short brass flourish
        // Starts empty and grows as add places each note.
        buffer b;
        float const notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        float at = 0;
        for (int k = 0; k < 4; ++k) {
            // The short notes last 0.16 seconds but start 0.15 apart, so each runs slightly into
            // the next. The held last note brings the total to 1.15 seconds.
            float const l = k == 3 ? 0.7f : 0.16f;
            buffer n = silence(l);
            filter f(filter::low);
            float phase = 0;
            for (std::size_t i = 0; i < n.size(); ++i) {
                float const t = static_cast<float>(i) / rate;
                phase += notes[k] * (1 + 0.004f * std::sin(2 * pi * 5 * t)) / rate;
                phase -= std::floor(phase);
                n[i] = f(2 * phase - 1, 1500 + 2500 * std::min(1.0f, t / 0.05f)) * std::min(1.0f, t / 0.01f) *
                       std::min(1.0f, (l - t) / 0.04f);
            }
            add(b, n, at, 0.6f);
            at += k == 3 ? 0 : 0.15f;
        }
        return b;
    }
    if (name == "twang") // a low plucked string
        return pluck(seed, p("freq", 82), p("length", 1.2f), 0.996f);
    if (name == "chime") { // a bell-like tone
        float const f = p("freq", 880);
        buffer b = partials(len, {{f, 0.6f}, {f * 2.76f, 0.25f}, {f * 5.4f, 0.1f}}, len / 3);
        // The second stroke comes 0.12 seconds after the first, and only if the row gives its
        // frequency.
        if (p("second", 0) > 0)
            add(b, partials(len * 0.7f, {{p("second", 0), 0.5f}, {p("second", 0) * 2.76f, 0.2f}}, len / 4),
                0.12f);
        return b;
    }
    if (name == "crackle") { // fire: a roar with popping embers
        buffer b = noise_sweep(seed, len, filter::low, p("roar", 700), p("roar", 700) * 0.6f, 0.08f, len / 2);
        noise n(seed + 5);
        // About 30 pops a second, each with its own seed so that no two share the same noise.
        for (int i = 0; i < static_cast<int>(len * 30); ++i)
            add(b, noise_sweep(seed + 10 + i, 0.02f, filter::high, 2000, 3000, 0.0005f, 0.004f),
                len * (n() + 1) / 2 * 0.9f, 0.8f);
        // Fading after the pops are mixed in lets the fade cover them too.
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] *= std::min(1.0f, (len - static_cast<float>(i) / rate) / 0.15f);
        return b;
    }
    if (name == "squelch") { // slime: wet bubbling
        buffer b = silence(len);
        filter f(filter::band, 4);
        noise n(seed);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float const t = static_cast<float>(i) / rate, u = t / len;
            // The band's centre swings 60% either way: 120 to 480 Hz at the default of 300.
            float const wobble = p("freq", 300) * (1 + 0.6f * std::sin(2 * pi * p("bubbles", 7) * t));
            b[i] = f(n(), wobble) * std::sin(pi * u) * 1.5f;
        }
        return b;
    }
    if (name == "splat") { // a soft thing burst on the floor
        buffer b = noise_sweep(seed, 0.35f, filter::low, 2500, 250, 0.001f, 0.06f);
        add(b, recipe("squelch", seed + 1, params{{{"length", "0.3"}, {"freq", "450"}, {"bubbles", "14"}}}),
            0.03f, 0.7f);
        return b;
    }
    if (name == "wind") { // gusts: band-limited noise with slow swells
        buffer b = silence(len);
        noise n(seed);
        filter f(filter::band, 1.2f);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float const t = static_cast<float>(i) / rate, u = t / len;
            // The product of two slow sines stays within -1..1, so gust stays within 0..1. It
            // moves the pitch, 350 to 1050 Hz, and the loudness together.
            float const gust = 0.5f + 0.5f * std::sin(2 * pi * 0.45f * t) * std::sin(2 * pi * 0.17f * t + 1);
            b[i] = f(n(), 350 + 700 * gust) * (0.3f + 0.7f * gust) * std::sin(pi * u) * 2;
        }
        return b;
    }
    if (name == "growl") { // a low, menacing rumble from a throat
        // Works on a copy with three settings replaced, so the row's own vowel, breath and vibrato
        // have no effect, while its pitch and length still do.
        params v = p;
        v.values["vowel"] = "o";
        v.values["breath"] = "0.45";
        v.values["vibrato"] = "0.12";
        return voice(seed, v);
    }
    if (name == "ambience") { // a village: a murmur of voices, birds, a distant hammer
        // The wind is turned down before the other layers are added, so only the wind is
        // quietened.
        buffer b = recipe("wind", seed, params{{{"length", std::to_string(len)}}});
        for (float& v : b)
            v *= 0.25f;
        noise n(seed + 9);
        for (int i = 0; i < 9; ++i) {
            float const f = 2400 + 1400 * (n() + 1) / 2;
            buffer chirp = silence(0.12f);
            for (std::size_t k = 0; k < chirp.size(); ++k) {
                float const t = static_cast<float>(k) / rate;
                // With t squared in the phase the pitch rises by 6000 Hz per second, which is 720
                // Hz over the chirp.
                chirp[k] = std::sin(2 * pi * (f + 3000 * t) * t) * std::sin(pi * t / 0.12f) * 0.25f;
            }
            // Starts fall between 0.3 and len - 0.5 seconds; len must be at least 0.5 to keep them
            // from going negative.
            add(b, chirp, 0.3f + (len - 0.8f) * (n() + 1) / 2);
        }
        for (int i = 0; i < 6; ++i)
            add(b, partials(0.3f, {{620, 0.3f}, {1380, 0.12f}}, 0.05f), 1.0f + 0.7f * i, 0.5f);
        // Five voices alternate between "e" and "o" and climb from 120 to 240 Hz. The last ends at
        // 5.7 seconds, so the clip is at least that long whatever len says.
        for (int i = 0; i < 5; ++i) {
            params v{{{"vowel", i % 2 ? "o" : "e"},
                      {"pitch", std::to_string(120 + 30 * i)},
                      {"length", "0.5"},
                      {"syllables", "3"},
                      {"breath", "0.3"}}};
            add(b, voice(seed + 20 + i, v), 0.4f + 1.2f * i, 0.12f);
        }
        return b;
    }
    throw std::runtime_error("unknown sound recipe: " + name);
}

// Scales the clip so that its loudest sample reaches `peak`.
void normalise(buffer& b, float peak) {
    float m = 0;
    for (float v : b)
        m = std::max(m, std::abs(v));
    // A silent clip is left alone, which avoids dividing by zero. Quiet clips are raised as well
    // as loud ones lowered.
    if (m > 0)
        for (float& v : b)
            v *= peak / m;
}

// Called by the encoder for each piece of output. user is the string given at creation, the bytes
// are copied into it, and 0 reports success.
int collect(void* user, unsigned char const* data, opus_int32 length) {
    static_cast<std::string*>(user)->append(reinterpret_cast<char const*>(data),
                                            static_cast<std::size_t>(length));
    return 0;
}

// The output is a string, so there is nothing to close.
int finish(void*) {
    return 0;
}

std::string encode_opus(buffer const& pcm) {
    std::string out;
    OpusEncCallbacks const callbacks{collect, finish};
    std::unique_ptr<OggOpusComments, void (*)(OggOpusComments*)> comments(ope_comments_create(),
                                                                          ope_comments_destroy);
    int error = 0;
    // Declared after out, callbacks and comments, so it is destroyed before them and its pointers
    // to them stay valid. The stream has one channel.
    std::unique_ptr<OggOpusEnc, void (*)(OggOpusEnc*)> enc(
        ope_encoder_create_callbacks(&callbacks, &out, comments.get(), rate, 1, 0, &error),
        ope_encoder_destroy);
    if (!enc || error != OPE_OK)
        throw std::runtime_error(std::string("cannot create the Opus encoder: ") + ope_strerror(error));
    // A fixed stream serial number keeps the output the same from build to build.
    if (ope_encoder_ctl(enc.get(), OPE_SET_SERIALNO(0x4B4F5256)) != OPE_OK ||
        ope_encoder_write_float(enc.get(), pcm.data(), static_cast<int>(pcm.size())) != OPE_OK ||
        ope_encoder_drain(enc.get()) != OPE_OK)
        throw std::runtime_error("Opus encoding failed");
    // Draining has pushed the last pages through collect, so the string is complete only from here
    // on.
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_sounds <sounds.tsv> <output folder>\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[2]);
        // Raised before each use, so the first row gets 1. New rows at the end leave earlier
        // sounds alone; one inserted higher up reseeds all that follow.
        std::uint32_t seed = 0;
        for (auto const& row : tools::read_table(argv[1], 3)) {
            auto const& name = row.fields[0];
            params const p{tools::parse_settings(row.fields[2], name)};
            auto const& kind = row.fields[1];
            buffer pcm = recipe(kind, ++seed, p);
            // Since every clip is rescaled here, gains inside a recipe matter only relative to one
            // another; peak sets the final level.
            normalise(pcm, p("peak", 0.8f));
            tools::write_file((std::filesystem::path(argv[2]) / (name + ".opus")).string(), encode_opus(pcm));
        }
    } catch (std::exception const& e) {
        std::cerr << "make_sounds: " << e.what() << '\n';
        return 1;
    }
}
