#version 450
// The window's picture pass: the picture (or the overlay) scaled into the destination
// rectangle, pixel-exact where it is enlarged, averaged over a footprint where it shrinks.
layout(push_constant) uniform Placement {
  ivec4 rectangle;
  ivec2 size;
  int repeat;
  int swap;
  int taps;
  int alpha;
  int grade;
  int seed;
  int effects;
  float sharpen;
  float bloom;
  float contrast;
  float saturation;
  float warmth;
  float occlusion;
  float sharp;
} placement;

layout(set = 0, binding = 0) uniform sampler2D picture;
layout(set = 1, binding = 0) uniform sampler2D glow;
layout(set = 2, binding = 0) uniform sampler2D depth_map;

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;

void main() {
  vec2 full = vec2(textureSize(picture, 0));
  vec2 size = vec2(placement.size);
  vec2 at = uv * size;
  vec2 footprint = size / vec2(placement.rectangle.zw);
  vec4 c;
  if (placement.repeat != 0) {
    ivec2 pixel = ivec2(gl_FragCoord.xy) - placement.rectangle.xy;
    ivec2 texel = clamp(((2 * pixel + 1) * placement.size) / (2 * placement.rectangle.zw), ivec2(0),
                        placement.size - 1);
    c = texelFetch(picture, texel, 0);
    if (placement.sharp > 0.5) {
      vec2 t = at - 0.5;
      vec2 f = clamp((fract(t) - 0.5) * vec2(placement.rectangle.zw) / size + 0.5, 0.0, 1.0);
      ivec2 i0 = clamp(ivec2(floor(t)), ivec2(0), placement.size - 1);
      ivec2 i1 = min(i0 + 1, placement.size - 1);
      vec4 top = mix(texelFetch(picture, i0, 0), texelFetch(picture, ivec2(i1.x, i0.y), 0), f.x);
      vec4 bottom = mix(texelFetch(picture, ivec2(i0.x, i1.y), 0), texelFetch(picture, i1, 0), f.x);
      c = mix(top, bottom, f.y);
    }
  } else {
    int n = max(placement.taps, 1);
    if (placement.sharp > 0.5 && n == 1 && footprint.x < 1.0) {
      vec2 t = at - 0.5;
      vec2 f = clamp((fract(t) - 0.5) / footprint + 0.5, 0.0, 1.0);
      c = texture(picture, (floor(t) + f + 0.5) / full);
    } else {
      c = vec4(0.0);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          vec2 offset = ((vec2(i, j) + 0.5) / float(n) - 0.5) * footprint;
          c += texture(picture, (at + offset) / full);
        }
      }
      c /= float(n * n);
    }
  }
  vec3 rgb = placement.swap != 0 ? c.bgr : c.rgb;
  colour = vec4(rgb, placement.alpha != 0 ? c.a : 1.0);
}
