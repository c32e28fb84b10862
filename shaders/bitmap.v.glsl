#version 330 core
// Textured 2-D quads: the model matrix alone places them in clip space.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_texcoord0;

uniform mat4 u_model;

out vec2 v_texcoord0;

void main() {
    v_texcoord0 = a_texcoord0;
    gl_Position = u_model * vec4(a_position, 1.0);
}
