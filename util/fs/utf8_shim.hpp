#pragma once
// TEMPORARY until the text helpers and codecs land.
#include <string>
namespace tavrenk {
std::string as_utf8(std::string const& bytes);
void lzma_decompress(std::string const& input, std::string& output);
void lzma_compress(std::string const& input, std::string& output);
}
