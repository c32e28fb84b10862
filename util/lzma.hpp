#pragma once

#include <cstddef>
#include <string>

namespace tavrenk {

// Decodes one or more concatenated .xz streams; a stream that needs more than 256 MiB to decode
// is refused. On failure out keeps its former content.
void lzma_decompress(std::string const& in, std::string& out);
std::string lzma_decompress(std::string const& in);
// As above, refusing with tavrenk::data_error output longer than max_size.
void lzma_decompress(std::string const& in, std::string& out, std::size_t max_size);

// Encodes one .xz stream (preset 3, CRC64 check). On failure out keeps its former content.
void lzma_compress(std::string const& in, std::string& out);
std::string lzma_compress(std::string const& in);

} // namespace tavrenk
