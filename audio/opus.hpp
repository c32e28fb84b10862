#pragma once

#include "audio/clip.hpp"
#include "audio/source.hpp"

#include <memory>
#include <string>

namespace tavrenk::audio {

// A clip holding a copy of the bytes of an Ogg Opus file; nothing is decoded yet.
boost::intrusive_ptr<clip> load_opus_clip(std::string const& bytes);

// A source on a new clip of the bytes; throws tavrenk::data_error when they are not a usable
// Ogg Opus stream.
std::unique_ptr<source> load_opus(std::string const& bytes);

// Logs the meaning of an opusfile result code at err; 0 logs nothing.
void log_opus_error(int code);

} // namespace tavrenk::audio
