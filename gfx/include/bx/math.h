// Vector and matrix helpers for the renderer's view and projection transforms.
#pragma once

namespace bx {

struct Vec3 {
    float x, y, z;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct Handedness {
    enum Enum { Left, Right };
};

// Writes a view matrix (16 floats, column by column) looking from eye at at.
void mtxLookAt(float* result, const Vec3& eye, const Vec3& at, const Vec3& up = {0.0f, 1.0f, 0.0f},
               Handedness::Enum handedness = Handedness::Left);

// Writes a perspective projection; fovy is the vertical field of view in degrees. With homogeneousNdc the
// depth range maps to -1..1, otherwise to 0..1.
void mtxProj(float* result, float fovy, float aspect, float near, float far, bool homogeneousNdc,
             Handedness::Enum handedness = Handedness::Left);

} // namespace bx
