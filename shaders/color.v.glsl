#version 330 core
// Flat 2-D quads: the model matrix alone places them in clip space.
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;

void main() {
    gl_Position = u_model * vec4(a_position, 1.0);
}
