#include "util/lzma.hpp"

#include "core/exception.hpp"

#include <lzma.h>

#include <cstdint>
#include <new>
#include <sstream>

namespace tavrenk {
namespace {

constexpr std::size_t step_size = 1024;
// The stream's header chooses the dictionary; without a bound a few damaged bytes could claim 4 GiB.
// The largest standard preset needs 65 MiB.
constexpr std::uint64_t decoder_memory_limit = 256u << 20;

// False: go on; true: the stream has ended; anything else throws.
bool handle_lzma_return_code(lzma_ret code) {
    switch (code) {
    case LZMA_OK:
        return false;
    case LZMA_STREAM_END:
        return true;
    case LZMA_UNSUPPORTED_CHECK:
        BOOST_THROW_EXCEPTION(error("Specified integrity check is not supported"));
    case LZMA_MEM_ERROR:
        BOOST_THROW_EXCEPTION(std::bad_alloc());
    case LZMA_MEMLIMIT_ERROR:
        BOOST_THROW_EXCEPTION(data_error("Compressed file needs too much memory to decode"));
    case LZMA_FORMAT_ERROR:
        BOOST_THROW_EXCEPTION(data_error("The input is not in the .xz format"));
    case LZMA_OPTIONS_ERROR:
        BOOST_THROW_EXCEPTION(data_error("Unsupported compression options"));
    case LZMA_DATA_ERROR:
        BOOST_THROW_EXCEPTION(data_error("Compressed file is corrupt"));
    case LZMA_BUF_ERROR:
        BOOST_THROW_EXCEPTION(data_error("Compressed file is truncated or otherwise corrupt"));
    default:
        BOOST_THROW_EXCEPTION(error("Unknown error, possibly a bug"));
    }
}

struct coder {
    lzma_stream stream = LZMA_STREAM_INIT;
    coder() = default;
    coder(coder const&) = delete;
    coder& operator=(coder const&) = delete;
    ~coder() { lzma_end(&stream); }
};

// Feeds the whole input through an initialised coder in fixed steps and replaces out with the result.
// Output beyond max_size is refused as soon as it appears, so a small input cannot fill the memory.
void run(coder& c, std::string const& in, std::string& out, std::size_t max_size = SIZE_MAX) {
    std::istringstream input(in);
    std::ostringstream output;
    uint8_t in_buf[step_size];
    uint8_t out_buf[step_size];
    lzma_stream& s = c.stream;
    s.next_in = nullptr;
    s.avail_in = 0;
    s.next_out = out_buf;
    s.avail_out = step_size;
    lzma_action action = LZMA_RUN;
    std::size_t size = 0;
    for (;;) {
        if (s.avail_in == 0 && input) {
            input.read(reinterpret_cast<char*>(in_buf), step_size);
            s.next_in = in_buf;
            s.avail_in = static_cast<std::size_t>(input.gcount());
            if (!input) action = LZMA_FINISH;
        }
        lzma_ret const result = lzma_code(&s, action);
        if (result == LZMA_STREAM_END || s.avail_out == 0) {
            std::size_t const produced = step_size - s.avail_out;
            if (produced > max_size - size)
                BOOST_THROW_EXCEPTION(data_error("Decompressed data exceeds %s bytes", max_size));
            size += produced;
            output.write(reinterpret_cast<char const*>(out_buf), static_cast<std::streamsize>(produced));
            s.next_out = out_buf;
            s.avail_out = step_size;
        }
        if (handle_lzma_return_code(result)) {
            out = std::move(output).str();
            return;
        }
    }
}

} // namespace

void lzma_decompress(std::string const& in, std::string& out) {
    lzma_decompress(in, out, SIZE_MAX);
}

void lzma_decompress(std::string const& in, std::string& out, std::size_t max_size) {
    coder c;
    handle_lzma_return_code(lzma_stream_decoder(&c.stream, decoder_memory_limit, LZMA_CONCATENATED));
    run(c, in, out, max_size);
}

std::string lzma_decompress(std::string const& in) {
    std::string out;
    lzma_decompress(in, out);
    return out;
}

void lzma_compress(std::string const& in, std::string& out) {
    coder c;
    handle_lzma_return_code(lzma_easy_encoder(&c.stream, 3, LZMA_CHECK_CRC64));
    run(c, in, out);
}

std::string lzma_compress(std::string const& in) {
    std::string out;
    lzma_compress(in, out);
    return out;
}

} // namespace tavrenk
