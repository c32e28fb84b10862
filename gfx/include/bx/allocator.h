// Memory allocation interface used by the image containers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bx {

class AllocatorI {
public:
    virtual ~AllocatorI() = default;
    // Allocates (ptr null), resizes, or frees (size 0) a block.
    virtual void* realloc(void* ptr, size_t size, size_t align, const char* file, uint32_t line) = 0;
};

// The C heap; alignments above that of std::max_align_t are refused (null).
class DefaultAllocator : public AllocatorI {
public:
    void* realloc(void* ptr, size_t size, size_t align, const char* file, uint32_t line) override;
};

} // namespace bx
