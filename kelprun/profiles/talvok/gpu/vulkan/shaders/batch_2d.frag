#version 450
// The 2D path's pixels, bit for bit the software rasterizer's: the CPU decided each triangle
// row's covered columns and gave the weights at every 16th pixel, which are stepped here one
// pixel at a time as the rasterizer steps them; texture functions, alpha test and blending are
// done in integers on the destination's 5551 word, read through the input attachment.
// Every float result is `precise`: no multiply and add may fuse, as on the CPU.

layout(push_constant) uniform State {
  ivec2 size;
  int flags;
  int tex_function;
  int env;
  int alpha_function;
  int alpha_reference;
  int alpha_mask;
  int blend_source;
  int blend_destination;
  int blend_equation;
  int fixed_a;
  int fixed_b;
  int texture_width;
  int texture_height;
} state;

struct Primitive {
  vec4 uv0;
  vec4 uv1;
  vec4 ca;
  vec4 cb;
  vec4 cc;
  ivec4 box;
  ivec4 flat_color;
  ivec4 kind;
};

struct Row {
  int lo;
  int hi;
  int checkpoint;
  int pad;
};

layout(input_attachment_index = 0, set = 0, binding = 0) uniform usubpassInput destination;
layout(std430, set = 0, binding = 1) readonly buffer Primitives { Primitive primitives[]; };
layout(std430, set = 0, binding = 2) readonly buffer Rows { Row rows[]; };
layout(std430, set = 0, binding = 3) readonly buffer Checkpoints { vec2 checkpoints[]; };
layout(set = 1, binding = 0) uniform usampler2D texels;

layout(location = 0) flat in int index;
layout(location = 0) out uint word;

const int kClear = 1;
const int kTextured = 2;
const int kTextureAlpha = 4;
const int kDouble = 8;
const int kAlphaTest = 16;
const int kBlend = 32;
const int kWriteColour = 64;
const int kWriteAlpha = 128;
const int kClampU = 256;
const int kClampV = 512;

int mul255(int a, int b) { return (a * b + 127) / 255; }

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

// f limited to 0 to 255, plus 0.5, truncated; NaN gives 0.
int clamp255(float f) {
  if (!(f > 0.0)) return 0;
  precise float limited = min(f, 255.0);
  precise float rounded = limited + 0.5;
  return int(rounded);
}

// A texel coordinate limited to +-2^24 (NaN 0), then its column: truncated after +4096.
int texel_index(float f) {
  const float limit = 16777216.0;
  precise float c = f;
  if (!(c > -limit)) c = c < 0.0 ? -limit : 0.0;
  c = c < limit ? c : limit;
  precise float shifted = c + 4096.0;
  return int(shifted) - 4096;
}

int channel(int packed, int i) { return (packed >> (8 * i)) & 255; }

int factor(int code, int sa, int da, int other, int fixed_channel) {
  if (code == 0) return other;
  if (code == 1) return 255 - other;
  if (code == 2) return sa;
  if (code == 3) return 255 - sa;
  if (code == 4) return da;
  if (code == 5) return 255 - da;
  if (code == 6) return min(2 * sa, 255);
  if (code == 7) return 255 - min(2 * sa, 255);
  if (code == 8) return min(2 * da, 255);
  if (code == 9) return 255 - min(2 * da, 255);
  return fixed_channel;
}

int widen(uint five) { return int((five << 3) | (five >> 2)); }

void main() {
  const Primitive p = primitives[index];
  const ivec2 at = ivec2(gl_FragCoord.xy);
  precise float u;
  precise float v;
  ivec4 c;
  if (p.kind.x != 0) {
    precise float cx = float(at.x) + 0.5;
    precise float cy = float(at.y) + 0.5;
    precise float dx = cx - p.uv0.z;
    precise float dy = cy - p.uv0.w;
    precise float su = dx * p.uv1.x;
    precise float sv = dy * p.uv1.y;
    u = su + p.uv0.x;
    v = sv + p.uv0.y;
    c = p.flat_color;
  } else {
    const Row row = rows[p.kind.z + (at.y - p.box.y)];
    if (at.x < row.lo || at.x > row.hi) discard;
    const int steps = at.x - row.lo;
    precise vec2 w = checkpoints[row.checkpoint + (steps >> 4)];
    for (int i = 0; i < (steps & 15); ++i) {
      w.x = w.x + p.uv1.z;
      w.y = w.y + p.uv1.w;
    }
    precise float w2 = 1.0 - w.x - w.y;
    precise float u01 = w.x * p.uv0.x + w.y * p.uv0.z;
    precise float v01 = w.x * p.uv0.y + w.y * p.uv0.w;
    u = u01 + w2 * p.uv1.x;
    v = v01 + w2 * p.uv1.y;
    if (p.kind.y != 0) {
      c = p.flat_color;
    } else {
      precise vec4 mixed = (w.x * p.ca + w.y * p.cb) + w2 * p.cc;
      c = ivec4(clamp255(mixed.r), clamp255(mixed.g), clamp255(mixed.b), clamp255(mixed.a));
    }
  }

  const uint old = subpassLoad(destination).r;
  if ((state.flags & kClear) == 0) {
    if ((state.flags & kTextured) != 0) {
      int tx = texel_index(u);
      int ty = texel_index(v);
      tx = (state.flags & kClampU) != 0 ? clamp(tx, 0, state.texture_width - 1) : tx & (state.texture_width - 1);
      ty = (state.flags & kClampV) != 0 ? clamp(ty, 0, state.texture_height - 1) : ty & (state.texture_height - 1);
      const ivec4 t = ivec4(texelFetch(texels, ivec2(tx, ty), 0));
      const bool ta = (state.flags & kTextureAlpha) != 0;
      const int modulated_alpha = ta ? mul255(t.a, c.a) : c.a;
      const ivec3 env = ivec3(channel(state.env, 0), channel(state.env, 1), channel(state.env, 2));
      if (state.tex_function == 0) {
        c.rgb = ivec3(mul255(t.r, c.r), mul255(t.g, c.g), mul255(t.b, c.b));
        c.a = modulated_alpha;
      } else if (state.tex_function == 1) {
        const int k = ta ? t.a : 255;
        c.rgb = ivec3(mul255(t.r, k) + mul255(255 - k, c.r), mul255(t.g, k) + mul255(255 - k, c.g),
                      mul255(t.b, k) + mul255(255 - k, c.b));
      } else if (state.tex_function == 2) {
        c.rgb = ivec3(mul255(255 - t.r, c.r) + mul255(t.r, env.r), mul255(255 - t.g, c.g) + mul255(t.g, env.g),
                      mul255(255 - t.b, c.b) + mul255(t.b, env.b));
        c.a = modulated_alpha;
      } else if (state.tex_function == 3) {
        c.rgb = t.rgb;
        c.a = ta ? t.a : c.a;
      } else {
        c.rgb = t.rgb + c.rgb;
        c.a = modulated_alpha;
      }
      if ((state.flags & kDouble) != 0) c.rgb *= 2;
      c.rgb = min(c.rgb, ivec3(255));
    }
    if ((state.flags & kAlphaTest) != 0 &&
        !compare_int(state.alpha_function, c.a & state.alpha_mask, state.alpha_reference)) {
      discard;
    }
    if ((state.flags & kBlend) != 0) {
      const ivec3 d = ivec3(widen(old & 31u), widen((old >> 5) & 31u), widen((old >> 10) & 31u));
      const int da = (old & 0x8000u) != 0u ? 255 : 0;
      const int sa = c.a;
      ivec3 blended;
      for (int i = 0; i < 3; ++i) {
        const int s = c[i];
        const int dst = d[i];
        const int a = factor(state.blend_source, sa, da, dst, channel(state.fixed_a, i));
        const int b = factor(state.blend_destination, sa, da, s, channel(state.fixed_b, i));
        const int fs = mul255(s, a);
        const int fd = mul255(dst, b);
        int result;
        if (state.blend_equation == 0) {
          result = fs + fd;
        } else if (state.blend_equation == 1) {
          result = fs - fd;
        } else if (state.blend_equation == 2) {
          result = fd - fs;
        } else if (state.blend_equation == 3) {
          result = min(s, dst);
        } else if (state.blend_equation == 4) {
          result = max(s, dst);
        } else {
          result = abs(s - dst);
        }
        blended[i] = clamp(result, 0, 255);
      }
      c.rgb = blended;
    }
  }
  const uint value = uint(c.r >> 3) | uint(c.g >> 3) << 5 | uint(c.b >> 3) << 10 | (c.a >= 128 ? 0x8000u : 0u);
  const uint mask = ((state.flags & kWriteColour) != 0 ? 0x7FFFu : 0u) | ((state.flags & kWriteAlpha) != 0 ? 0x8000u : 0u);
  word = (old & ~mask) | (value & mask);
}
