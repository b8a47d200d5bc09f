#version 450
// The window's picture pass: the picture (or the overlay) scaled into the destination
// rectangle, pixel-exact where it is enlarged, averaged over a footprint where it shrinks; then
// the graphics passes (sharpening, the bloom's screen blend, ambient occlusion) and the grade.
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

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const vec3 kThird = vec3(0.333);

float luma(vec3 c) { return dot(c, kLuma); }

vec3 swapped(vec4 c) { return placement.swap != 0 ? c.bgr : c.rgb; }

// Contrast-adaptive sharpening over the four neighbours.
vec3 sharpened(vec3 c, ivec2 texel, vec2 at, vec2 full, vec2 footprint) {
  vec3 n, s, e, w;
  if (placement.repeat != 0) {
    ivec2 last = placement.size - 1;
    n = swapped(texelFetch(picture, clamp(texel + ivec2(0, -1), ivec2(0), last), 0));
    s = swapped(texelFetch(picture, clamp(texel + ivec2(0, 1), ivec2(0), last), 0));
    e = swapped(texelFetch(picture, clamp(texel + ivec2(1, 0), ivec2(0), last), 0));
    w = swapped(texelFetch(picture, clamp(texel + ivec2(-1, 0), ivec2(0), last), 0));
  } else {
    n = swapped(texture(picture, (at - vec2(0.0, footprint.y)) / full));
    s = swapped(texture(picture, (at + vec2(0.0, footprint.y)) / full));
    e = swapped(texture(picture, (at + vec2(footprint.x, 0.0)) / full));
    w = swapped(texture(picture, (at - vec2(footprint.x, 0.0)) / full));
  }
  vec3 low = min(c, min(min(n, s), min(e, w)));
  vec3 high = max(c, max(max(n, s), max(e, w)));
  vec3 amp = sqrt(clamp(min(low, 1.0 - high) / max(high, vec3(0.0001)), 0.0, 1.0));
  vec3 weight = -amp / mix(8.0, 5.0, placement.sharpen);
  return clamp((c + (n + s + e + w) * weight) / (1.0 + 4.0 * weight), 0.0, 1.0);
}

// The bloom added with a screen blend.
vec3 with_glow(vec3 c) {
  vec3 g = clamp(texture(glow, uv).rgb * placement.bloom * 1.5, 0.0, 1.0);
  return 1.0 - (1.0 - c) * (1.0 - g);
}

float depth_at(vec2 p) { return texture(depth_map, p / vec2(textureSize(depth_map, 0))).r * 65535.0; }

// Darkens where nearby depth stands above the local plane (twelve taps on a turned spiral).
vec3 occluded(vec3 c, vec2 at) {
  float d = depth_at(at);
  if (d < 1.0) return c;
  float scale = float(placement.size.x) / 480.0;
  float east = depth_at(at + vec2(1.0, 0.0)) - d;
  float west = d - depth_at(at - vec2(1.0, 0.0));
  float south = depth_at(at + vec2(0.0, 1.0)) - d;
  float north = d - depth_at(at - vec2(0.0, 1.0));
  vec2 slope = vec2(abs(east) < abs(west) ? east : west, abs(south) < abs(north) ? south : north);
  uvec2 pixel = uvec2(gl_FragCoord.xy);
  uint h = (pixel.x * 1973u + pixel.y * 9277u) * 0x9E3779B1u;
  float turn = float(h >> 16) / 65535.0 * 6.2831855;
  float occlusion = 0.0;
  for (int i = 0; i < 12; ++i) {
    float a = turn + float(i) * 2.3999631;
    vec2 offset = vec2(cos(a), sin(a)) * ((1.5 + 0.9 * float(i)) * scale);
    float nearer = depth_at(at + offset) - (d + dot(slope, offset));
    occlusion += smoothstep(6.0, 60.0, nearer) * (1.0 - smoothstep(600.0, 1500.0, nearer));
  }
  return c * (1.0 - 0.55 * placement.occlusion * occlusion / 12.0);
}

// Cool shadows, warm highlights, weighted by how dark or light the tone is.
vec3 split_tone(float k) {
  return vec3(-0.3, -0.02, 0.42) * (6.75 * k * (1.0 - k) * (1.0 - k)) +
         vec3(0.4, 0.14, -0.3) * (6.75 * k * k * (1.0 - k));
}

vec3 enhanced(vec3 c, vec3 tuning) {
  float contrast = tuning.x;
  vec3 g = clamp(mix(vec3(luma(c)), c, 1.0 + tuning.y * 0.55), 0.0, 1.0);
  g = g + (g * g * (3.0 - 2.0 * g) - g) * contrast * 0.5;
  float toe = contrast * 0.03;
  g = max(g - toe, 0.0) / (1.0 - toe);
  float highlight = smoothstep(0.55, 1.0, luma(g)) * 0.16 * contrast;
  float k = dot(g, kThird);
  return clamp(g + (1.0 - g) * highlight + split_tone(k) * tuning.z * 0.035, 0.0, 1.0);
}

// The alternate art's look: a film curve (not on a light frame), grain and a vignette.
vec3 vsqk_grade(vec3 c, vec2 place, uvec2 pixel, uint seed, bool light, vec3 tuning) {
  vec3 g = c;
  if (!light) {
    float l = luma(c);
    float red = clamp((c.r - max(c.g, c.b)) * 2.5, 0.0, 1.0);
    float middle = clamp(1.0 - abs(l - 0.5) * 1.8, 0.0, 1.0);
    g = mix(vec3(l), c, min(0.12 + 0.55 * red + tuning.y * 0.32 * middle, 1.0));
    g = clamp((g - 0.05) / 0.92, 0.0, 1.0);
    g = 0.35 * g * g * (3.0 - 2.0 * g) + 0.65 * pow(g, vec3(1.25));
    float t = dot(g, kThird);
    float s = t * t * (3.0 - 2.0 * t);
    g = clamp(g * mix(1.0, s / max(t, 0.0001), tuning.x * 0.6), 0.0, 1.0);
    g = g * mix(vec3(1.0), vec3(0.945, 0.933, 0.902), g);
    float k = dot(g, kThird);
    g = clamp(g + split_tone(k) * tuning.z * 0.07, 0.0, 1.0);
  }
  uvec2 p = pixel / 2u;
  uint h = p.x * 1973u + p.y * 9277u + seed * 26699u;
  h = (h ^ (h >> 13)) * 0x4BF19F61u;
  h = h ^ (h >> 16);
  float n = float(h & 0xFFFFu) / 65535.0 - 0.5;
  float m = dot(g, kThird);
  g = g + n * 0.07 * (0.35 + 2.6 * m * (1.0 - m));
  vec2 dv = (place - 0.5) * vec2(1.0, 0.82);
  g = g * (1.0 - (light ? 0.25 : 0.55) * pow(clamp(length(dv) * 1.45, 0.0, 1.0), 2.4));
  return clamp(g, 0.0, 1.0);
}

void main() {
  vec2 full = vec2(textureSize(picture, 0));
  vec2 size = vec2(placement.size);
  vec2 at = uv * size;
  vec2 footprint = size / vec2(placement.rectangle.zw);
  ivec2 texel = ivec2(0);
  vec4 c;
  if (placement.repeat != 0) {
    ivec2 pixel = ivec2(gl_FragCoord.xy) - placement.rectangle.xy;
    texel = clamp(((2 * pixel + 1) * placement.size) / (2 * placement.rectangle.zw), ivec2(0), placement.size - 1);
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
  vec3 rgb = swapped(c);
  if (placement.grade == 1 || placement.grade == 3) {
    if ((placement.effects & 1) != 0) rgb = sharpened(rgb, texel, at, full, footprint);
    if ((placement.effects & 2) != 0) rgb = with_glow(rgb);
    if ((placement.effects & 4) != 0) rgb = occluded(rgb, at);
  }
  vec3 tuning = vec3(placement.contrast, placement.saturation, placement.warmth);
  if (placement.grade == 3) {
    rgb = enhanced(rgb, tuning);
  } else if (placement.grade != 0) {
    bool light = placement.grade == 2;
    vec2 place = (gl_FragCoord.xy - vec2(placement.rectangle.xy)) / vec2(placement.rectangle.zw);
    rgb = vsqk_grade(rgb, place, uvec2(gl_FragCoord.xy), uint(placement.seed), light,
                     placement.grade == 1 ? tuning : vec3(0.0));
  }
  colour = vec4(rgb, placement.alpha != 0 ? c.a : 1.0);
}
