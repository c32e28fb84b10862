#version 330 core
// Textured 3-D geometry seen through the view's camera.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_texcoord0;

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;

out vec2 v_texcoord0;
out vec3 v_eye; // position relative to the eye

void main() {
    vec4 eye = u_view * (u_model * vec4(a_position, 1.0));
    v_texcoord0 = a_texcoord0;
    v_eye = eye.xyz;
    gl_Position = u_proj * eye;
}
