#pragma once

#include <iosfwd>
#include <string>

// The fields of every stored record: integers little-endian (long and unsigned long in 4 bytes),
// bool as one byte, double as its 8 IEEE 754 bytes most significant first, strings as a 4-byte
// length and the bytes. Failures land in the stream's state bits; a load past the end gives 0xFF
// for single bytes and zero for missing bytes of wider integers, and a string cut short keeps
// the bytes read followed by 0xFF up to its length (unpadded when more than 64 KiB are missing).
// Nothing throws.
namespace tavrenk {

void save(std::ostream& stream, char const& value);
void save(std::ostream& stream, signed char const& value);
void save(std::ostream& stream, unsigned char const& value);
void save(std::ostream& stream, bool const& value);
void save(std::ostream& stream, short const& value);
void save(std::ostream& stream, unsigned short const& value);
void save(std::ostream& stream, int const& value);
void save(std::ostream& stream, unsigned int const& value);
void save(std::ostream& stream, long const& value);
void save(std::ostream& stream, unsigned long const& value);
void save(std::ostream& stream, double const& value);
void save(std::ostream& stream, std::string const& value);

void load(std::istream& stream, char& value);
void load(std::istream& stream, signed char& value);
void load(std::istream& stream, unsigned char& value);
void load(std::istream& stream, bool& value);
void load(std::istream& stream, short& value);
void load(std::istream& stream, unsigned short& value);
void load(std::istream& stream, int& value);
void load(std::istream& stream, unsigned int& value);
void load(std::istream& stream, long& value);
void load(std::istream& stream, unsigned long& value);
void load(std::istream& stream, float& value);
void load(std::istream& stream, double& value);
void load(std::istream& stream, std::string& value);

} // namespace tavrenk
