#pragma once

#include <string>

namespace tavrenk {

// Decodes one or more concatenated .xz streams. On failure out keeps its former content.
void lzma_decompress(std::string const& in, std::string& out);
std::string lzma_decompress(std::string const& in);

// Encodes one .xz stream (preset 3, CRC64 check). On failure out keeps its former content.
void lzma_compress(std::string const& in, std::string& out);
std::string lzma_compress(std::string const& in);

} // namespace tavrenk
