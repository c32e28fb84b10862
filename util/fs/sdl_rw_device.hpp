#pragma once

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>

#include <ios>
#include <memory>

struct SDL_RWops;

namespace tavrenk::fs {

// A seekable Boost.Iostreams device over an SDL file stream; copies share the stream, which is closed
// when the last copy goes.
class sdl_rw_device {
public:
    using char_type = char;
    struct category : boost::iostreams::seekable_device_tag, boost::iostreams::flushable_tag {};

    explicit sdl_rw_device(SDL_RWops* rw);

    std::streamsize read(char* buffer, std::streamsize n);
    std::streamsize write(char const* buffer, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction);
    bool flush();

private:
    std::shared_ptr<SDL_RWops> rw_;
};

} // namespace tavrenk::fs
