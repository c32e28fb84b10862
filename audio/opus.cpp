/*
 * Decodes an Ogg Opus file held in memory to interleaved 16-bit stereo through opusfile. A
 * reference-counted clip owns the encoded bytes, and each source opened on it has its own decoder
 * and position while holding a reference to that clip. Sources count samples of both channels
 * together, whereas opusfile counts one per channel, so values are doubled or halved wherever they
 * cross that border. Data that cannot be opened or has no length throws in the constructor; a
 * later decoding failure is logged and raises the end flag.
 */
#include "audio/opus.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"

#include <opusfile.h>

#include <algorithm>
#include <climits>

namespace tavrenk::audio {

void log_opus_error(int code) {
    char const* text = nullptr;
    switch (code) {
    case 0:
        return;
    case OP_FALSE:
        text = "OP_FALSE: A request did not succeed.";
        break;
    case OP_EOF:
        text = "OP_EOF: End of file.";
        break;
    case OP_HOLE:
        text =
            "OP_HOLE: There was a hole in the page sequence numbers (e.g., a page was corrupt or missing).";
        break;
    case OP_EREAD:
        text = "OP_EREAD: An underlying read, seek, or tell operation failed when it should have succeeded.";
        break;
    case OP_EFAULT:
        text =
            "OP_EFAULT: A NULL pointer was passed where one was unexpected, or an internal memory allocation "
            "failed, or an internal library error was encountered.";
        break;
    case OP_EIMPL:
        text = "OP_EIMPL: The stream used a feature that is not implemented, such as an unsupported channel "
               "family.";
        break;
    case OP_EINVAL:
        text = "OP_EINVAL: One or more parameters to a function were invalid.";
        break;
    case OP_ENOTFORMAT:
        text =
            "OP_ENOTFORMAT: A purported Ogg Opus stream did not begin with an Ogg page, a purported header "
            "packet did not start with one of the required strings, \"OpusHead\" or \"OpusTags\", or a link "
            "in a chained file was encountered that did not contain any logical Opus streams.";
        break;
    case OP_EBADHEADER:
        text = "OP_EBADHEADER: A required header packet was not properly formatted, contained illegal "
               "values, or "
               "was missing altogether.";
        break;
    case OP_EVERSION:
        text = "OP_EVERSION: The ID header contained an unrecognized version number.";
        break;
    case OP_ENOTAUDIO:
        text = "OP_ENOTAUDIO.";
        break;
    case OP_EBADPACKET:
        text = "OP_EBADPACKET: An audio packet failed to decode properly.";
        break;
    case OP_EBADLINK:
        text = "OP_EBADLINK: We failed to find data we had seen before, or the bitstream structure was "
               "sufficiently malformed that seeking to the target destination was impossible.";
        break;
    case OP_ENOSEEK:
        text = "OP_ENOSEEK: An operation that requires seeking was requested on an unseekable stream.";
        break;
    case OP_EBADTIMESTAMP:
        text = "OP_EBADTIMESTAMP: The first or last granule position of a link failed basic validity checks.";
        break;
    default:
        log_error("Unrecognized Opus error code: %s.", code);
        return;
    }
    // The cases that break out of the switch meet here; success and unknown codes have returned
    // already, so text is never null.
    log(log_level::err, std::string(text));
}

namespace {

class opus_clip : public clip {
public:
    // Copies the bytes, so the caller may drop its own string afterwards.
    explicit opus_clip(std::string const& bytes) : bytes(bytes) {}
    std::unique_ptr<source> create_source() const override;

    // Decoders hold pointers into this buffer, so it must not change or be reallocated while a
    // source is open.
    std::string const bytes;
};

class opus_source : public source {
public:
    explicit opus_source(boost::intrusive_ptr<const opus_clip> clip);

    void seek(std::uint64_t sample) override;
    std::uint64_t read(std::int16_t* buffer, std::uint64_t count) override;

private:
    struct decoder_deleter {
        void operator()(OggOpusFile* f) const { op_free(f); }
    };

    // The decoder reads the clip's bytes in place, so it goes before the clip.
    boost::intrusive_ptr<const opus_clip> clip_;
    std::unique_ptr<OggOpusFile, decoder_deleter> decoder_;
};

// The body has to go through clip_, because the parameter is empty after the move.
opus_source::opus_source(boost::intrusive_ptr<const opus_clip> clip) : clip_(std::move(clip)) {
    int error = 0;
    decoder_.reset(op_open_memory(reinterpret_cast<unsigned char const*>(clip_->bytes.data()),
                                  clip_->bytes.size(), &error));
    if (!decoder_) {
        log_opus_error(error);
        BOOST_THROW_EXCEPTION(data_error("Not an opus file."));
    }
    // Link -1 asks for the total over all links of a chained file. A negative result is an error
    // code; zero logs nothing but is rejected as well.
    auto const total = op_pcm_total(decoder_.get(), -1);
    if (total <= 0) {
        log_opus_error(static_cast<int>(total));
        BOOST_THROW_EXCEPTION(data_error("Cannot get number of samples."));
    }
    // Ten seconds are 480000 samples per channel, which gives a length of 960000.
    length_ = 2 * static_cast<std::uint64_t>(total);
}

// A target at or past the end leaves the decoder where it is: read stops at the position check
// before touching it, and a later seek back moves it again.
void opus_source::seek(std::uint64_t sample) {
    if (sample >= length_) {
        position_ = length_;
        end_flag_ = true;
        return;
    }
    // The decoder seeks per channel, so sample 96000 becomes 48000, one second in. It returns 0 on
    // success, which logs nothing.
    log_opus_error(op_pcm_seek(decoder_.get(), static_cast<ogg_int64_t>(sample / 2)));
    position_ = sample;
}

// One decoder call may deliver less than was asked for, so this loops until the request is met or
// decoding stops. What was delivered before a failure still counts and is returned.
std::uint64_t opus_source::read(std::int16_t* buffer, std::uint64_t count) {
    if (position_ >= length_) return 0;
    // With length 1000, position 900 and count 256, only 100 samples are wanted.
    auto wanted = std::min(length_ - position_, count);
    std::uint64_t delivered = 0;
    while (wanted > 0) {
        // The decoder takes its buffer size as an int.
        auto const chunk = static_cast<int>(std::min<std::uint64_t>(wanted, INT_MAX - 1));
        auto const frames = op_read_stereo(decoder_.get(), buffer + delivered, chunk);
        // Zero means the stream ended before the announced total; it ends the source just as an
        // error does, but without a log line.
        if (frames <= 0) {
            log_opus_error(frames);
            end_flag_ = true;
            return delivered;
        }
        // 960 frames fill 1920 elements of the buffer.
        auto const samples = 2 * static_cast<std::uint64_t>(frames);
        delivered += samples;
        wanted -= samples;
        position_ += samples;
    }
    if (position_ >= length_) end_flag_ = true;
    return delivered;
}

std::unique_ptr<source> opus_clip::create_source() const {
    // The reference count lives inside the clip, so a pointer made from this joins the existing
    // owners. The clip must therefore be on the heap, as load_opus_clip makes it.
    return std::make_unique<opus_source>(boost::intrusive_ptr<const opus_clip>(this));
}

} // namespace

boost::intrusive_ptr<clip> load_opus_clip(std::string const& bytes) {
    return new opus_clip(bytes);
}

std::unique_ptr<source> load_opus(std::string const& bytes) {
    // The temporary clip pointer dies with this statement; the reference held by the source keeps
    // the bytes alive.
    return load_opus_clip(bytes)->create_source();
}

} // namespace tavrenk::audio
