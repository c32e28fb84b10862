#pragma once

#include <string>
#include <vector>

namespace tavrenk::fs {

// Packs files into a resource archive; the data tools and the tests use it, the game only reads.
class res_writer {
public:
    // -1 writes the old header without version, compressed flag or digests; 0 adds the compressed flag;
    // 1 and above add a SHA-512 digest of each entry's stored bytes.
    explicit res_writer(int version = 1);

    void add(std::string const& name, std::string const& content, bool compress);
    // The whole archive file.
    std::string str() const;

private:
    struct entry {
        std::string name;
        std::string stored;
        std::size_t size;
        bool compressed;
    };

    int version_;
    std::vector<entry> entries_;
};

} // namespace tavrenk::fs
