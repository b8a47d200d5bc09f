#version 450
// Scene B's vertices: target pixels, depth 0 to 65535 and 1/w in; texels and tint interpolated
// with perspective.
layout(push_constant) uniform Target {
  vec2 size;
  vec2 texture_size;
} target;

layout(location = 0) in vec4 place;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 tint;

layout(location = 0) out vec2 uv;
layout(location = 1) out vec4 colour;

void main() {
  uv = texel / target.texture_size;
  colour = tint / 255.0;
  float w = 1.0 / place.w;
  vec2 ndc = place.xy / target.size * 2.0 - 1.0;
  gl_Position = vec4(ndc * w, place.z / 65535.0 * w, w);
}
