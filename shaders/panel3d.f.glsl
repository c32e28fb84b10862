#version 330 core
in vec2 v_texcoord0;
in vec3 v_eye;

uniform sampler2D s_tex;
uniform vec4 u_color;
uniform vec4 u_fog_color;
uniform vec4 u_fog_range; // fog starts at x and is complete at y, in eye distance

out vec4 o_color;

void main() {
    vec4 texel = texture(s_tex, v_texcoord0);
    if (texel.a < 0.5)
        discard;
    vec4 color = texel * u_color;
    float fog = clamp((length(v_eye) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-6), 0.0, 1.0);
    o_color = vec4(mix(color.rgb, u_fog_color.rgb, fog), color.a);
}
