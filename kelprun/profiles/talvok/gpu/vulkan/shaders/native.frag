#version 450
// The native path's pixels: the PSP's texture functions and alpha test in integers 0 to 255,
// then the 5-bit value the PSP would store (or, for blended draws, the unrounded value the
// fixed-function blend works on). Red and blue leave exchanged: the targets hold the PSP's
// 5551 words unchanged in A1R5G5B5 images.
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

layout(set = 0, binding = 0) uniform sampler2D texels;

layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 colour;
layout(location = 2) flat in vec4 bounds;
layout(location = 3) in vec4 glow;
layout(location = 4) in vec4 world;
layout(location = 0) out vec4 result;

const int kClear = 1;
const int kTextured = 2;
const int kTextureAlpha = 4;
const int kDouble = 8;
const int kAlphaTest = 16;
const int kClamp = 32;
const int kPremultiplied = 64;
const int kUnrounded = 128;
const int kSwap = 256;
const int kKeptFixed = 512;
const int kKeyLight = 1024;
const int kWorldLight = 2048;

int mul255(int a, int b) { return (a * b + 127) / 255; }
ivec3 mul255(ivec3 a, ivec3 b) { return (a * b + 127) / 255; }

bool compare_int(int function, int value, int reference) {
  if (function == 0) return false;
  if (function == 1) return true;
  if (function == 2) return value == reference;
  if (function == 3) return value != reference;
  if (function == 4) return value < reference;
  if (function == 5) return value <= reference;
  if (function == 6) return value > reference;
  return value >= reference;
}

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

ivec3 to_bytes(vec3 c) { return ivec3(clamp(c, 0.0, 1.0) * 255.0 + 0.5); }

void main() {
  ivec4 c = ivec4(clamp(colour, 0.0, 255.0) + 0.5);
  ivec3 rgb = c.rgb;
  int a = c.a;
  int flags = state.flags;
  if ((flags & kClear) == 0) {
    if ((flags & kTextured) != 0) {
      vec2 at = uv;
      if ((flags & kClamp) != 0) at = clamp(at, bounds.xy, bounds.zw);
      vec4 s = texture(texels, (at + state.texture_offset) / state.texture_size);
      if ((flags & kSwap) != 0) s = s.bgra;
      ivec4 t = ivec4(s * 255.0 + 0.5);
      bool ta = (flags & kTextureAlpha) != 0;
      int f = state.tex_function;
      if (f == 0) {
        rgb = mul255(rgb, t.rgb);
        if (ta) a = mul255(a, t.a);
      } else if (f == 1) {
        int k = ta ? t.a : 255;
        rgb = mul255(rgb, ivec3(255 - k)) + mul255(t.rgb, ivec3(k));
      } else if (f == 2) {
        ivec3 env = ivec3(state.env & 255, (state.env >> 8) & 255, (state.env >> 16) & 255);
        rgb = mul255(rgb, 255 - t.rgb) + mul255(env, t.rgb);
        if (ta) a = mul255(a, t.a);
      } else if (f == 3) {
        rgb = t.rgb;
        if (ta) a = t.a;
      } else {
        rgb = rgb + t.rgb;
        if (ta) a = mul255(a, t.a);
      }
      if ((flags & kDouble) != 0) rgb *= 2;
      rgb = min(rgb, ivec3(255));
    }
    if ((flags & kKeyLight) != 0) {
      vec3 base = vec3(rgb) / 255.0;
      vec3 lit = base * mix(state.key.rgb, state.shade.rgb, clamp(glow.w, 0.0, 1.0));
      if (state.key.w > 0.0) {
        float t = luma(lit);
        float s = t * t * (3.0 - 2.0 * t);
        lit *= mix(1.0, s / max(t, 0.0001), 0.45 * state.key.w);
      }
      float catches = 0.4 + 0.6 * luma(base);
      rgb = to_bytes(lit + glow.rgb / 255.0 * catches);
    }
    if ((flags & kWorldLight) != 0) {
      vec3 base = vec3(rgb) / 255.0;
      vec3 lit = base;
      vec3 slope = cross(dFdx(world.xyz), dFdy(world.xyz));
      float distance = length(world.xyz);
      if (length(slope) > 0.0 && distance > 1e-6) {
        vec3 n = normalize(slope);
        vec3 v = -world.xyz / distance;
        if (dot(n, v) < 0.0) n = -n;
        float nl = dot(n, state.sun.xyz);
        float wrap = clamp(nl * 0.5 + 0.5, 0.0, 1.0);
        vec3 bounce = mix(state.ground.rgb, state.shade.rgb, n.y * 0.5 + 0.5);
        vec3 light = bounce * mix(vec3(state.key.w), state.key.rgb, wrap * wrap * (3.0 - 2.0 * wrap));
        float catches = 0.4 + 0.6 * luma(base);
        vec3 h = normalize(state.sun.xyz + v);
        float highlight = pow(max(dot(n, h), 0.0), 24.0) * smoothstep(0.0, 0.2, nl);
        float edge = pow(1.0 - max(dot(n, v), 0.0), 4.0) * (0.3 + 0.7 * wrap);
        vec3 sheen = state.key.rgb * (highlight + 0.5 * edge) * state.shade.w * catches;
        lit = mix(base, base * light + sheen, state.ground.w);
      }
      float haze = smoothstep(world.w, 1.0, distance) * state.sun.w;
      lit = mix(lit, glow.rgb / 255.0, haze);
      rgb = to_bytes(lit);
    }
    if ((flags & kAlphaTest) != 0 &&
        !compare_int(state.alpha_function, a & state.alpha_mask, state.alpha_reference)) {
      discard;
    }
  }
  float alpha = float(a) / 255.0;
  vec3 out_rgb;
  if ((flags & kUnrounded) == 0) {
    out_rgb = vec3(rgb >> 3) / 31.0;
  } else if ((flags & kPremultiplied) != 0) {
    vec3 fixed_colour = vec3(state.fixed_colour & 255, (state.fixed_colour >> 8) & 255,
                             (state.fixed_colour >> 16) & 255) / 255.0;
    vec3 kept = (flags & kKeptFixed) != 0 ? fixed_colour : vec3(1.0 - alpha);
    out_rgb = (vec3(rgb) / 8.0 / 31.0) * alpha - (state.bias - kept * state.gain) / 31.0;
  } else {
    out_rgb = min(vec3(rgb) / 8.0 / 31.0, vec3(1.0));
  }
  result = vec4(out_rgb.b, out_rgb.g, out_rgb.r, alpha);
}
