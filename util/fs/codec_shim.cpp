/*
 * Packs and unpacks whole strings in xz format through liblzma, with both directions setting up a
 * coder and sharing one loop that drives it and frees it.
 */
#include "util/fs/codec_shim.hpp"
#include "core/exception.hpp"
#include <lzma.h>
namespace tavrenk {
static void run(lzma_stream& s, std::string const& input, std::string& output) {
    output.clear();
    s.next_in = reinterpret_cast<uint8_t const*>(input.data());
    s.avail_in = input.size();
    char buf[1024];
    for (;;) {
        s.next_out = reinterpret_cast<uint8_t*>(buf);
        s.avail_out = sizeof buf;
        auto r = lzma_code(&s, LZMA_FINISH);
        // Appended before the result is tested, because the round that reports the stream's end
        // may also bring the last bytes.
        output.append(buf, sizeof buf - s.avail_out);
        if (r == LZMA_STREAM_END) break;
        if (r != LZMA_OK) { lzma_end(&s); BOOST_THROW_EXCEPTION(error("xz failure")); }
    }
    lzma_end(&s);
}
void lzma_decompress(std::string const& input, std::string& output) {
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&s, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) throw 0;
    run(s, input, output);
}
void lzma_compress(std::string const& input, std::string& output) {
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_easy_encoder(&s, 3, LZMA_CHECK_CRC64) != LZMA_OK) throw 0;
    run(s, input, output);
}
} // namespace tavrenk
