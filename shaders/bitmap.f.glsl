#version 330 core
in vec2 v_texcoord0;

uniform sampler2D s_tex;
uniform vec4 u_color;

out vec4 o_color;

void main() {
    vec4 texel = texture(s_tex, v_texcoord0);
    // Transparent texels leave what is behind them.
    if (texel.a < 0.5)
        discard;
    o_color = texel * u_color;
}
