#version 450
// Scene B's pixels: the texture modulated by the tint, alpha from the tint alone (the scene's
// states take no texture alpha).
layout(set = 0, binding = 0) uniform sampler2D texels;

layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 colour;
layout(location = 0) out vec4 result;

void main() {
  result = vec4(texture(texels, uv).rgb * colour.rgb, colour.a);
}
