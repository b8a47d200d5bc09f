/*
 * Turns the GE registers and the bound texture into the DrawState of one primitive command. The
 * order of the steps matters: the target comes first because the scissor is clamped to its
 * unscaled stride, scaling follows, and the flags come before the texture binding, which can
 * switch texturing off again. The registers, the binding and the surfaces live in the shared
 * gpu_state(), so decoding a texture here also changes what later draws find bound.
 */
#include "draw/draw_state.h"

#include <algorithm>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/span_paths.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/texture_cache_entry.h"
#include "talvok/gpu/texture_decode.h"

namespace talvok {

namespace {

constexpr u32 kVideoBase = 0x04000000;
constexpr i32 kRows = 272;

void fill_target(kelprun::Runtime& runtime, const std::array<u32, 256>& r, DrawTarget& t) {
  t.format = static_cast<i32>(r[GE_CMD_FRAMEBUFFER_FORMAT] & 3);
  // The mask drops the low two bits, so a stride is a multiple of 4 and at most 2044.
  t.colour_stride = r[GE_CMD_FRAMEBUFFER_WIDTH] & 0x7FC;
  t.depth_stride = r[GE_CMD_DEPTH_BUFFER_WIDTH] & 0x7FC;
  // The register gives an offset into video memory, cut to 2 MiB and 16-byte alignment: 0x088000
  // becomes 0x04088000.
  const u32 colour = (r[GE_CMD_FRAMEBUFFER_ADDRESS] & 0x1FFFF0) | kVideoBase;
  const u32 depth = (r[GE_CMD_DEPTH_BUFFER_ADDRESS] & 0x1FFFF0) | kVideoBase;
  t.colour_address = static_cast<i32>(colour);
  t.rows = kRows;
  // At render scale the targets are Surfaces (attach_surface_targets), and the guest bytes
  // are not touched.
  if (render_scale() > 1) {
    // No host pointer is taken here, so the stride alone decides whether there is a depth buffer.
    t.depth_address = t.depth_stride != 0 ? static_cast<i32>(depth) : 0;
    return;
  }
  // Format 3 takes 4 bytes a pixel and the others 2: a stride of 512 needs 557056 or 278528 bytes.
  const u64 colour_bytes = static_cast<u64>(t.colour_stride) * (t.format == 3 ? 4 : 2) * kRows;
  t.colour = runtime.memory.host_pointer(colour, colour_bytes);
  if (t.depth_stride != 0) {
    // 544 is 272 rows of 2-byte depth values.
    t.depth = reinterpret_cast<u16*>(runtime.memory.host_pointer(depth, static_cast<u64>(t.depth_stride) * 544));
  }
  // Address and pointer agree: a depth range without host memory leaves both empty.
  t.depth_address = t.depth != nullptr ? static_cast<i32>(depth) : 0;
}

void fill_flags(const std::array<u32, 256>& r, const VertexFormat& format, DrawFlags& f) {
  const u32 clear = r[GE_CMD_CLEAR_MODE];
  f.clear = clear & 1;
  f.perspective = format.through ? 0 : 1;
  f.flat = (r[GE_CMD_SHADE_MODEL] & 1) == 0;
  // In clear mode the write switches come from the clear register itself, and the early return
  // keeps the ordinary test, blend and texture registers out of the draw.
  if (f.clear != 0) {
    f.write_rgb = (clear >> 8) & 1;
    f.write_alpha = (clear >> 9) & 1;
    f.depth_write = (clear >> 10) & 1;
    return;
  }
  f.textured = r[GE_CMD_TEXTURING_ON] & 1;
  f.alpha_test = r[GE_CMD_ALPHA_TEST_ON] & 1;
  f.depth_test = r[GE_CMD_DEPTH_TEST_ON] & 1;
  // Depth is written only while the depth test is on; the register bit is inverted, 1 meaning no
  // write.
  f.depth_write = f.depth_test != 0 && (r[GE_CMD_DEPTH_WRITE_OFF] & 1) == 0;
  f.blend = r[GE_CMD_BLENDING_ON] & 1;
  f.write_rgb = (r[GE_CMD_COLOUR_WRITE_MASK] & 0xFFFFFF) != 0xFFFFFF;
  f.write_alpha = (r[GE_CMD_ALPHA_WRITE_MASK] & 0xFF) != 0xFF;
}

// Byte n counted from the lowest: byte(0x00332211, 1) is 0x22.
i32 byte(u32 word, u32 n) { return static_cast<i32>((word >> (8 * n)) & 0xFF); }

void fill_function_and_tests(const std::array<u32, 256>& r, DrawTextureFunction& f, DrawTestsAndBlend& t) {
  const u32 tfunc = r[GE_CMD_TEXTURE_FUNCTION];
  f.texture_function = static_cast<i32>(tfunc & 7);
  f.texture_alpha = (tfunc >> 8) & 1;
  f.colour_double = (tfunc >> 16) & 1;
  const u32 env = r[GE_CMD_TEXTURE_ENV_COLOUR];
  f.env_r = byte(env, 0), f.env_g = byte(env, 1), f.env_b = byte(env, 2);

  const u32 atst = r[GE_CMD_ALPHA_TEST];
  t.alpha_function = static_cast<i32>(atst & 7);
  t.alpha_mask = byte(atst, 2);
  // Needs alpha_mask from the line before: a reference of 0x8F under mask 0xF0 is kept as 0x80.
  t.alpha_reference = byte(atst, 1) & t.alpha_mask;
  t.depth_function = static_cast<i32>(r[GE_CMD_DEPTH_TEST] & 7);
  const u32 blend = r[GE_CMD_BLEND];
  t.blend_source = static_cast<i32>(blend & 15);
  t.blend_destination = static_cast<i32>((blend >> 4) & 15);
  t.blend_equation = static_cast<i32>((blend >> 8) & 7);
  const u32 a = r[GE_CMD_BLEND_FIXED_A], b = r[GE_CMD_BLEND_FIXED_B];
  t.fix_a_r = byte(a, 0), t.fix_a_g = byte(a, 1), t.fix_a_b = byte(a, 2);
  t.fix_b_r = byte(b, 0), t.fix_b_g = byte(b, 1), t.fix_b_b = byte(b, 2);
}

// The binding is stale when a texture register changed or the Surface it was copied from has
// been drawn into since.
bool binding_stale(const GpuState& g) {
  if (g.texture.texture_dirty) return true;
  // Zero means the texels were not copied from a Surface, so no drawing can make them stale.
  if (g.texture.bound_surface_texture == 0) return false;
  const auto it = g.surfaces.colour_surfaces.find(g.texture.bound_surface_texture);
  // A Surface that is gone counts as stale too, as its draw count can no longer be compared.
  return it == g.surfaces.colour_surfaces.end() || it->second.draw_count != g.texture.bound_surface_draw_count;
}

// Without a valid decoded texture the draw is drawn untextured.
void bind_texture(kelprun::Runtime& runtime, const std::array<u32, 256>& r, DrawState& s) {
  // An untextured draw skips the decode, so a changed texture register waits for the next textured
  // one.
  if (s.flags.textured != 0 && binding_stale(gpu_state())) {
    const ScopedTime time(gpu_state().times.texture);
    decode_texture(runtime);
  }
  // Read after the decode, which may have changed the binding.
  const TextureCacheEntry* entry = gpu_state().texture.bound_texture;
  if (s.flags.textured == 0 || entry == nullptr || !entry->valid) {
    s.flags.textured = 0;
    return;
  }
  DrawTexture& t = s.texture;
  // The state borrows the cache entry's texels: the entry must keep them in place until the draw
  // has been rasterized.
  t.texels = entry->texels.data();
  t.texture_width = entry->width;
  t.texture_height = entry->height;
  t.texture_scale = entry->scale;
  t.hd = entry->hd ? 1 : 0;
  t.surface_texture = entry->surface_texture;
  t.source_x = entry->source_x;
  t.source_y = entry->source_y;
  t.source_stride = entry->source_stride;
  t.source_rows = entry->source_rows;
  t.clamp_u = r[GE_CMD_TEXTURE_WRAP] & 1;
  t.clamp_v = (r[GE_CMD_TEXTURE_WRAP] >> 8) & 1;
}

// The texture filter setting: nearest, bilinear, or the game's magnification filter (bit 8 of
// the filter register); enlarged replacements are also bilinear when they are sampled so.
u8 sample_bilinear(const std::array<u32, 256>& r, const DrawTexture& t) {
  // A missing texture_filter hook means nearest, while a missing texture_linear hook means that
  // enlarged replacements are bilinear.
  const DrawHooks& hooks = draw_hooks();
  const int filter = hooks.texture_filter ? hooks.texture_filter() : 0;
  const bool game_linear = ((r[GE_CMD_TEXTURE_FILTER] >> 8) & 1) != 0;
  const bool replacement_linear = t.hd != 0 && (!hooks.texture_linear || hooks.texture_linear());
  return filter == 1 || (filter == 2 && game_linear) || replacement_linear ? 1 : 0;
}

}  // namespace

DrawState build_draw_state(kelprun::Runtime& runtime, const VertexFormat& format) {
  const auto& r = gpu_state().registers.ge_registers;
  DrawState s;
  fill_target(runtime, r, s.target);
  const u32 s1 = r[GE_CMD_SCISSOR_TOP_LEFT], s2 = r[GE_CMD_SCISSOR_BOTTOM_RIGHT];
  s.scissor.scissor_left = static_cast<i32>(s1 & 0x3FF);
  s.scissor.scissor_top = static_cast<i32>((s1 >> 10) & 0x3FF);
  // Right and bottom are inclusive. With a stride of 256, a register value of 479 becomes 255; a
  // stride of 0 gives -1, an empty scissor.
  s.scissor.scissor_right =
      std::min({static_cast<i32>(s2 & 0x3FF), 479, static_cast<i32>(s.target.colour_stride) - 1});
  s.scissor.scissor_bottom = std::min(static_cast<i32>((s2 >> 10) & 0x3FF), 271);
  const i32 scale = render_scale();
  if (scale > 1 && s.target.colour_stride != 0) {
    // Must run before the scaling, while the strides are still the game's own.
    attach_surface_targets(runtime, s);
    scale_draw_target(s, scale);
  }
  fill_flags(r, format, s.flags);
  fill_function_and_tests(r, s.function, s.tests);
  bind_texture(runtime, r, s);
  // Tested again because bind_texture may have cleared the flag.
  if (s.flags.textured != 0) s.texture.bilinear = sample_bilinear(r, s.texture);
  set_span_flags(s, gpu_state().raster.spans);
  return s;
}

// An inclusive edge has to reach the last scaled pixel: at scale 2 a right edge of 479 becomes 2 x
// 480 - 1 = 959, where plain doubling would lose column 959. An empty edge of -1 stays -1. Call it
// once per state, since a second call would multiply again.
void scale_draw_target(DrawState& s, i32 scale) {
  s.target.colour_stride *= static_cast<u32>(scale);
  s.target.depth_stride *= static_cast<u32>(scale);
  s.target.rows = kRows * scale;
  s.scissor.scissor_left *= scale;
  s.scissor.scissor_top *= scale;
  s.scissor.scissor_right = scale * (s.scissor.scissor_right + 1) - 1;
  s.scissor.scissor_bottom = scale * (s.scissor.scissor_bottom + 1) - 1;
}

}  // namespace talvok
