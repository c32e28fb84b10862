/*
 * Matrix and memory helpers for bx, built on glm and the C heap. The matrix functions pick the glm
 * variant for the requested handedness and copy its result into the caller's float array.
 */
#include <bx/allocator.h>
#include <bx/math.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdlib>
#include <cstring>

namespace bx {

namespace {

glm::vec3 to_glm(const Vec3& v) {
    return {v.x, v.y, v.z};
}

void store(float* result, const glm::mat4& m) {
    // The array must have room for 16 floats; they arrive column by column, so a translation sits
    // in elements 12 to 14.
    std::memcpy(result, glm::value_ptr(m), sizeof(float) * 16);
}

} // namespace

void mtxLookAt(float* result, const Vec3& eye, const Vec3& at, const Vec3& up, Handedness::Enum handedness) {
    store(result, handedness == Handedness::Left ? glm::lookAtLH(to_glm(eye), to_glm(at), to_glm(up))
                                                 : glm::lookAtRH(to_glm(eye), to_glm(at), to_glm(up)));
}

void mtxProj(float* result, float fovy, float aspect, float near, float far, bool homogeneousNdc,
             Handedness::Enum handedness) {
    // The angle comes in degrees, glm wants radians.
    float const fov = glm::radians(fovy);
    glm::mat4 m;
    if (handedness == Handedness::Left)
        m = homogeneousNdc ? glm::perspectiveLH_NO(fov, aspect, near, far)
                           : glm::perspectiveLH_ZO(fov, aspect, near, far);
    else
        m = homogeneousNdc ? glm::perspectiveRH_NO(fov, aspect, near, far)
                           : glm::perspectiveRH_ZO(fov, aspect, near, far);
    store(result, m);
}

void* DefaultAllocator::realloc(void* ptr, size_t size, size_t align, const char*, uint32_t) {
    if (size == 0) {
        std::free(ptr);
        return nullptr;
    }
    // The C heap guarantees no stricter alignment; ptr stays allocated here.
    if (align > alignof(std::max_align_t)) return nullptr;
    return std::realloc(ptr, size);
}

} // namespace bx
