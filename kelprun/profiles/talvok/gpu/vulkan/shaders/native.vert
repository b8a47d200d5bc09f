#version 450
// The native path's vertices: target pixels and depth in, exact after the perspective divide;
// every other output is interpolated with perspective.
layout(push_constant) uniform State {
  vec2 size;
  vec2 texture_size;
  int flags;
  int tex_function;
  int env;
  int alpha_function;
  int alpha_reference;
  int alpha_mask;
  int fixed_colour;
  float bias;
  float gain;
  float pad;
  vec2 texture_offset;
  vec4 key;
  vec4 shade;
  vec4 sun;
  vec4 ground;
} state;

layout(location = 0) in vec4 place;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 tint;
layout(location = 3) in vec4 inside;
layout(location = 4) in vec4 glow_in;
layout(location = 5) in vec4 world_in;

layout(location = 0) out vec2 uv;
layout(location = 1) out vec4 colour;
layout(location = 2) flat out vec4 bounds;
layout(location = 3) out vec4 glow;
layout(location = 4) out vec4 world;

void main() {
  uv = texel;
  colour = tint;
  bounds = inside;
  glow = glow_in;
  world = world_in;
  float w = 1.0 / place.w;
  vec2 ndc = place.xy / state.size * 2.0 - 1.0;
  float depth = (place.z - 0.49) / 65535.0;
  gl_Position = vec4(ndc * w, depth * w, w);
}
