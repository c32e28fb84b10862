#pragma once
// TEMPORARY until the xz codec land.
#include <string>
namespace tavrenk {
void lzma_decompress(std::string const& input, std::string& output);
void lzma_compress(std::string const& input, std::string& output);
}
