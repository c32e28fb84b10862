#include "util/fs/sdl_rw_device.hpp"

#include <SDL_rwops.h>

namespace tavrenk::fs {

sdl_rw_device::sdl_rw_device(SDL_RWops* rw)
    : rw_(rw, [](SDL_RWops* r) {
          if (r) SDL_RWclose(r);
      }) {}

std::streamsize sdl_rw_device::read(char* buffer, std::streamsize n) {
    auto const got = SDL_RWread(rw_.get(), buffer, 1, static_cast<size_t>(n));
    return got == 0 ? -1 : static_cast<std::streamsize>(got);
}

std::streamsize sdl_rw_device::write(char const* buffer, std::streamsize n) {
    return static_cast<std::streamsize>(SDL_RWwrite(rw_.get(), buffer, 1, static_cast<size_t>(n)));
}

std::streampos sdl_rw_device::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir direction) {
    int const whence = direction == std::ios_base::beg   ? RW_SEEK_SET
                       : direction == std::ios_base::cur ? RW_SEEK_CUR
                                                         : RW_SEEK_END;
    return std::streampos(SDL_RWseek(rw_.get(), offset, whence));
}

bool sdl_rw_device::flush() {
    // SDL has no flush of its own; a seek in place makes its stdio-based files hand their buffer to the
    // system.
    return SDL_RWseek(rw_.get(), 0, RW_SEEK_CUR) >= 0;
}

} // namespace tavrenk::fs
