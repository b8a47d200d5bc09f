/*
 * Turns recorded draws into what the Vulkan renderer consumes: a NativeDrawState of flags and
 * values, and a flat list of NativeVertex triangles. vulkan_native_draws calls native_draw_state
 * when the state index changes, then appends each draw's vertices with native_rectangle or
 * native_triangle. A degenerate primitive appends nothing, so the caller derives vertex_count from
 * how far the list grew. vulkan_blend_mode serves both native_path_refusal, which rejects a
 * negative mode, and native_draw_state, which encodes the mode in its flags. No state is kept
 * between calls.
 */
#include "talvok/gpu/native_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talvok {

namespace {

constexpr int kFixed = 10;

bool plain_factor(int factor) { return (factor >= 0 && factor <= 5) || factor == kFixed; }

// Red lands in the lowest byte: (1, 2, 3) becomes 0x030201. Values outside 0 to 255 wrap rather
// than saturate, so 256 packs as 0.
u32 rgb_word(i32 r, i32 g, i32 b) {
  return static_cast<u32>(r & 255) | static_cast<u32>(g & 255) << 8 | static_cast<u32>(b & 255) << 16;
}

float clamp_depth(float z) { return std::clamp(z, 0.0f, 65535.0f); }

// The texel clamp box over the primitive's vertices.
void clamp_box(float out[4], std::initializer_list<const DrawVertex*> vertices) {
  float u_min = 1e30f, v_min = 1e30f, u_max = -1e30f, v_max = -1e30f;
  for (const DrawVertex* p : vertices) {
    u_min = std::min(u_min, p->u);
    v_min = std::min(v_min, p->v);
    u_max = std::max(u_max, p->u);
    v_max = std::max(v_max, p->v);
  }
  // Half a texel inwards on each side: u from 0 to 16 gives 0.5 to 15.5. The max below keeps a
  // span narrower than one texel from inverting the box; u fixed at 3 gives 3.5 for both ends.
  out[0] = u_min + 0.5f;
  out[1] = v_min + 0.5f;
  out[2] = std::max(u_min + 0.5f, u_max - 0.5f);
  out[3] = std::max(v_min + 0.5f, v_max - 0.5f);
}

void set_colour(NativeVertex& out, const DrawVertex& from) {
  out.tint[0] = from.r;
  out.tint[1] = from.g;
  out.tint[2] = from.b;
  out.tint[3] = from.a;
}

}  // namespace

// Returns 0 for no blending, 1 or 2 for the two special cases of equation 0 with source 2, 3 for
// the general case and -1 for a blend that cannot be expressed.
int vulkan_blend_mode(const DrawState& state) {
  const DrawTestsAndBlend& t = state.tests;
  if (state.flags.blend == 0 || state.flags.clear != 0) return 0;
  if (t.blend_equation >= 5) return -1;
  // Decided before the factors are looked at, so these two equations accept any factor values.
  if (t.blend_equation == 3 || t.blend_equation == 4) return 3;
  if (t.blend_equation == 0 && t.blend_source == 2) {
    if (t.blend_destination == 3) return 1;
    if (t.blend_destination == kFixed) return 2;
  }
  if (!plain_factor(t.blend_source) || !plain_factor(t.blend_destination)) return -1;
  // NativeDrawState carries a single fixed_colour, so two fixed factors work only when their
  // colours agree.
  if (t.blend_source == kFixed && t.blend_destination == kFixed &&
      (t.fix_a_r != t.fix_b_r || t.fix_a_g != t.fix_b_g || t.fix_a_b != t.fix_b_b)) {
    return -1;
  }
  return 3;
}

// Everything is reset first; first_vertex and vertex_count are left for the caller, which adds to
// the count draw by draw.
void native_draw_state(NativeDrawState& out, const DrawState& state) {
  out = NativeDrawState{};
  const DrawFlags& f = state.flags;
  const DrawTexture& texture = state.texture;
  const int mode = vulkan_blend_mode(state);
  const bool textured = f.textured != 0;
  const bool framebuffer_texture = textured && texture.surface_texture != 0;
  const bool lit = f.clear == 0;
  u32 flags = 0;
  if (f.clear != 0) flags |= 1;
  if (textured) flags |= 2;
  if (state.function.texture_alpha != 0) flags |= 4;
  if (state.function.colour_double != 0) flags |= 8;
  if (f.alpha_test != 0) flags |= 16;
  if (textured && texture.bilinear != 0 && f.perspective == 0) flags |= 32;
  // The blend bits add up: mode 2 sets 64, 128 and 512, mode 1 sets 64 and 128, and mode 3 sets
  // 128 alone.
  if (mode == 1 || mode == 2) flags |= 64;
  if (mode > 0) flags |= 128;
  if (framebuffer_texture) flags |= 256;
  if (mode == 2) flags |= 512;
  if (lit && state.look.key_light != 0) flags |= 1024;
  if (lit && state.look.stage_look != 0) flags |= 2048;
  out.flags = flags;
  out.tex_function = state.function.texture_function;
  out.env = rgb_word(state.function.env_r, state.function.env_g, state.function.env_b);
  out.alpha_function = state.tests.alpha_function;
  out.alpha_reference = state.tests.alpha_reference;
  out.alpha_mask = state.tests.alpha_mask;
  if ((flags & 1024) != 0) {
    std::memcpy(out.key, &state.look.key_light_values[0], sizeof out.key);
    std::memcpy(out.shade, &state.look.key_light_values[4], sizeof out.shade);
  }
  if ((flags & 2048) != 0) {
    std::memcpy(out.sun, &state.look.stage_look_values[0], sizeof out.sun);
    std::memcpy(out.ground, &state.look.stage_look_values[4], sizeof out.ground);
  }
  if (textured) {
    // Sizes and offsets are divided back to unscaled texels, while tex_w and tex_h keep the stored
    // size: 512 wide at scale 2 gives texture_size 256 and tex_w 512. The lower bound of 1
    // prevents a division by zero.
    const float scale = static_cast<float>(std::max(texture.texture_scale, 1));
    out.texture_size[0] = static_cast<float>(texture.texture_width) / scale;
    out.texture_size[1] = static_cast<float>(texture.texture_height) / scale;
    out.tex_w = texture.texture_width;
    out.tex_h = texture.texture_height;
    out.hd = texture.hd;
    if (framebuffer_texture) {
      out.fb_surface = texture.surface_texture;
      out.texture_offset[0] = static_cast<float>(texture.source_x) / scale;
      out.texture_offset[1] = static_cast<float>(texture.source_y) / scale;
    } else {
      out.texture = texture.texels;
      out.transient = texture.texture_scale != 1 && texture.hd == 0 ? 1 : 0;
    }
  }
  out.bilinear = texture.bilinear != 0 ? 1 : 0;
  out.clamp_u = framebuffer_texture ? 1 : texture.clamp_u;
  out.clamp_v = framebuffer_texture ? 1 : texture.clamp_v;
  out.anisotropic_allowed = f.perspective != 0 && !framebuffer_texture ? 1 : 0;
  out.blend_mode = mode;
  out.blend_source = state.tests.blend_source;
  out.blend_destination = state.tests.blend_destination;
  out.blend_equation = state.tests.blend_equation;
  const DrawTestsAndBlend& t = state.tests;
  // Mode 2 has its fixed factor on the destination side, so it takes fix_b even though its source
  // is not fixed.
  out.fixed_colour = mode == 3 && t.blend_source == kFixed ? rgb_word(t.fix_a_r, t.fix_a_g, t.fix_a_b)
                                                           : rgb_word(t.fix_b_r, t.fix_b_g, t.fix_b_b);
  const bool has_depth = state.target.depth != nullptr;
  out.clear = f.clear;
  // Without a depth buffer both test and write are forced off, whatever the draw's flags ask for.
  out.depth_test = f.depth_test != 0 && has_depth ? 1 : 0;
  out.depth_write = f.depth_write != 0 && has_depth ? 1 : 0;
  out.depth_func = state.tests.depth_function;
  out.colour_write = f.write_rgb;
  out.alpha_write = f.write_alpha;
  out.scissor_x1 = state.scissor.scissor_left;
  out.scissor_y1 = state.scissor.scissor_top;
  out.scissor_x2 = state.scissor.scissor_right;
  out.scissor_y2 = state.scissor.scissor_bottom;
}

void native_rectangle(std::vector<NativeVertex>& vertices, const DrawVertex& a, const DrawVertex& b) {
  // The corners may come in either order and are widened to whole pixels: x from 10.3 to 20.6
  // covers 10 to 21.
  const float x0 = std::floor(std::min(a.x, b.x)), x1 = std::ceil(std::max(a.x, b.x));
  const float y0 = std::floor(std::min(a.y, b.y)), y1 = std::ceil(std::max(a.y, b.y));
  // Written as negated comparisons so that a NaN edge is rejected along with an empty span.
  if (!(x0 < x1) || !(y0 < y1)) return;
  const float du = b.x != a.x ? (b.u - a.u) / (b.x - a.x) : 0.0f;
  const float dv = b.y != a.y ? (b.v - a.v) / (b.y - a.y) : 0.0f;
  NativeVertex corners[4];
  const float xs[4] = {x0, x1, x0, x1};
  const float ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    NativeVertex& c = corners[i];
    c.place[0] = xs[i];
    c.place[1] = ys[i];
    c.place[2] = clamp_depth(b.z);
    c.place[3] = 1.0f;
    // The texel is extrapolated to the widened corner, so the picture does not shift: with a.x
    // 10.5, a.u 0 and du 1, the corner at 10 gets -0.5. The clamp box still comes from the
    // unwidened vertices.
    c.texel[0] = (xs[i] - a.x) * du + a.u;
    c.texel[1] = (ys[i] - a.y) * dv + a.v;
    set_colour(c, b);
    clamp_box(c.inside, {&a, &b});
  }
  // Two triangles share the diagonal between corners 1 and 2.
  for (const int i : {0, 1, 2, 2, 1, 3}) vertices.push_back(corners[i]);
}

void native_triangle(std::vector<NativeVertex>& vertices, const DrawState& state, const DrawVertex& v0,
                     const DrawVertex& v1, const DrawVertex& v2) {
  // Twice the signed area: (0,0), (4,0), (0,4) gives 16. Either winding is accepted; only zero or
  // non-finite areas are dropped.
  const float area = (v2.y - v0.y) * (v1.x - v0.x) - (v1.y - v0.y) * (v2.x - v0.x);
  if (area == 0 || !std::isfinite(area)) return;
  float inside[4];
  clamp_box(inside, {&v0, &v1, &v2});
  const bool flat = state.flags.flat != 0;
  const bool same = v0.r == v1.r && v1.r == v2.r && v0.g == v1.g && v1.g == v2.g && v0.b == v1.b && v1.b == v2.b &&
                    v0.a == v1.a && v1.a == v2.a;
  // Flat shading takes the last vertex's colour for all three.
  const DrawVertex* uniform = flat ? &v2 : same ? &v0 : nullptr;
  // The same conditions set bits 1024 and 2048 in native_draw_state; they must stay in step, or
  // the flags would announce light inputs these vertices lack.
  const bool key_lit = state.flags.clear == 0 && state.look.key_light != 0;
  const bool world_lit = state.flags.clear == 0 && state.look.stage_look != 0;
  for (const DrawVertex* p : {&v0, &v1, &v2}) {
    NativeVertex out;
    out.place[0] = p->x;
    out.place[1] = p->y;
    out.place[2] = clamp_depth(p->z);
    out.place[3] = p->q;
    out.texel[0] = p->u;
    out.texel[1] = p->v;
    set_colour(out, uniform != nullptr ? *uniform : *p);
    std::memcpy(out.inside, inside, sizeof inside);
    // The vertex's stage values have two uses. Under key light they go to glow_in, and take
    // precedence when both looks are on; otherwise they go to world_in, and glow_in gets three
    // values shared by the whole state.
    if (key_lit) {
      std::memcpy(out.glow_in, (flat ? v2 : *p).stage.data(), sizeof out.glow_in);
    } else if (world_lit) {
      std::memcpy(out.glow_in, &state.look.stage_look_values[8], 3 * sizeof(float));
      std::memcpy(out.world_in, p->stage.data(), sizeof out.world_in);
    }
    vertices.push_back(out);
  }
}

}  // namespace talvok
