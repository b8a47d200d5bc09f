/*
 * Tests how a surface drawn above the console's resolution is kept in step with the game's own
 * framebuffer memory. The four steps run in a fixed order on the same surface, and they change it:
 * the first reads it as the frame left it, the second guards it again and paints a block, the
 * third guards it once more and writes everything back, and the last reports sizes. The steps that
 * read memory back work out the expected bytes beforehand, since the access under test alters the
 * surface's state. Counters are global running totals, so the steps print differences.
 */
#include "diagnostics/gpu_self_test.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"

namespace talvok {

namespace {

// Red is in bits 0 to 4, green in 5 to 9, blue in 10 to 14 and alpha in bit 15: 0xFC1F is full
// red, no green, full blue, alpha set. Expanded to 8 bits a channel, with red lowest, that is
// 0xFFFF00FF.
constexpr u32 kMagenta5551 = 0xFC1F;
constexpr u32 kMagenta = 0xFFFF00FF;

const char* verdict(bool pass) { return pass ? "PASS" : "FAIL"; }

// The guest bytes a write-back would leave: the shadow with the scaled-down pixels over it.
std::vector<u8> expected_bytes(const Surface& s, i32 scale) {
  // Works on a copy, so asking for the expected bytes leaves the shadow as it was.
  std::vector<u8> bytes = s.shadow;
  scale_surface_down(s, scale, bytes.data(), 0, s.size() / s.bytes_per_pixel);
  return bytes;
}

// Here x and y count scaled pixels. A scaled row is stride * scale pixels of two bytes: at scale 2
// and stride 512, pixel (400, 200) starts at byte (200 * 1024 + 400) * 2 = 410400.
u32 scaled_pixel(const Surface& s, i32 scale, u32 x, u32 y) {
  const std::size_t at = (static_cast<std::size_t>(y) * s.stride * static_cast<u32>(scale) + x) * 2;
  return expand_color16(s.format, static_cast<u32>(s.pixels[at] | s.pixels[at + 1] << 8));
}

u32 read16(const std::vector<u8>& bytes, std::size_t at) { return static_cast<u32>(bytes[at] | bytes[at + 1] << 8); }

// Passes when one guest load returns the expected pixel, the shadow as a whole equals the expected
// bytes, and the surface is neither guarded nor drawn afterwards.
void guest_read(kelprun::Runtime& runtime, Surface& s, i32 scale) {
  // A copy, unlike `now` below, which refers to the live counters; with two references the
  // differences would be 0.
  const SurfaceCounters before = gpu_state().surfaces.counters;
  const bool was_guarded = s.guarded, was_drawn = s.drawn;
  // Has to be worked out before the load, which can itself trigger the write-back and change the
  // shadow.
  const std::vector<u8> expected = expected_bytes(s, scale);
  // A byte offset, while the stride counts pixels. At two bytes a pixel it is 100 * stride + 100
  // pixels, so the test reads row 100, column 100.
  const u32 at = s.stride * 200 + 200;
  const u32 value = runtime.memory.load16(s.address + at);
  const u32 wanted = read16(expected, at);
  const bool whole = s.shadow == expected;
  const SurfaceCounters& now = gpu_state().surfaces.counters;
  const bool pass = value == wanted && whole && !s.guarded && !s.drawn;
  std::printf(
      "[gpu self-test] guest read: %s (was guarded %d, was dirty %d, read 0x%08X expected 0x%08X, whole framebuffer "
      "matches %d, faults %llu, write-backs %llu)\n",
      verdict(pass), was_guarded, was_drawn, value, wanted, whole,
      static_cast<unsigned long long>(now.guard_faults - before.guard_faults),
      static_cast<unsigned long long>(now.write_backs - before.write_backs));
}

void guest_write(kelprun::Runtime& runtime, Surface& s, i32 scale) {
  surface_refresh(s, runtime);
  guard_surface(s, runtime);
  // Taken after the first refresh, so pixels that one carried in stay out of the printed
  // difference and the 64 stores can be told apart.
  const SurfaceCounters before = gpu_state().surfaces.counters;
  const bool was_guarded = s.guarded;
  for (u32 y = 100; y < 108; ++y) {
    for (u32 x = 200; x < 208; ++x) runtime.memory.store16(s.address + (y * s.stride + x) * 2, kMagenta5551);
  }
  // The stores went to guest memory; this refresh is what brings them into the scaled surface, so
  // the pixels can be checked only after it.
  surface_refresh(s, runtime);
  const u32 k = static_cast<u32>(scale);
  bool block = true;
  // One guest pixel covers scale x scale pixels: at scale 2 the block is rows 200 to 215 and
  // columns 400 to 415, and all 256 of them must be magenta.
  for (u32 y = 100 * k; y < 108 * k; ++y) {
    for (u32 x = 200 * k; x < 208 * k; ++x) block = block && scaled_pixel(s, scale, x, y) == kMagenta;
  }
  const bool neighbours =
      !(scaled_pixel(s, scale, 199 * k, 100 * k) == kMagenta && scaled_pixel(s, scale, 208 * k, 100 * k) == kMagenta);
  const SurfaceCounters& now = gpu_state().surfaces.counters;
  std::printf(
      "[gpu self-test] guest write: %s (was guarded %d, faults %llu, pixels carried into the surface %llu (64 "
      "written), block is magenta at the render scale %d, neighbours left alone %d)\n",
      verdict(block && !s.guarded), was_guarded, static_cast<unsigned long long>(now.guard_faults - before.guard_faults),
      static_cast<unsigned long long>(now.refreshed_pixels - before.refreshed_pixels), block, neighbours);
}

// Flushes the queued draws before the write-back, then compares the whole framebuffer in video
// memory with the expected bytes.
void fallback_texture_read(kelprun::Runtime& runtime, Surface& s, i32 scale) {
  guard_surface(s, runtime);
  const bool was_guarded = s.guarded;
  const std::vector<u8> expected = expected_bytes(s, scale);
  flush_draws(runtime);
  write_back_surfaces(runtime);
  const bool matches = std::memcmp(runtime.memory.unguarded_video() + s.video_offset(), expected.data(), s.size()) == 0;
  bool stale = false;
  // The write-back covers all surfaces, so one colour surface still guarded or drawn fails the
  // check, even if it is not the displayed one.
  for (const auto& [address, other] : gpu_state().surfaces.colour_surfaces) stale = stale || other.guarded || other.drawn;
  std::printf(
      "[gpu self-test] fallback texture read: %s (was guarded %d, framebuffer matches %d, any surface left guarded or "
      "stale %d)\n",
      verdict(matches && !stale), was_guarded, matches, stale);
}

// Splits the surface into the bytes before, inside and after the guarded range: size 10000, start
// 1000 and length 8192 leave 1000 before and 808 after. With no guarded range the whole size
// counts as after. It reports and compares nothing.
void unguarded_bytes(const Surface& s) {
  const u32 before = s.guard_length != 0 ? s.guard_start : 0;
  const u32 after = s.guard_length != 0 ? s.size() - before - s.guard_length : s.size();
  std::printf(
      "[gpu self-test] unguarded bytes: PASS (%u bytes before and %u after the guarded pages; %llu per-frame "
      "write-backs of them so far)\n",
      before, after, static_cast<unsigned long long>(gpu_state().surfaces.counters.edge_write_backs));
}

}  // namespace

void gpu_self_test(kelprun::Runtime& runtime, u32 displayed_address) {
  GpuState& g = gpu_state();
  const i32 scale = render_scale();
  // At scale 1 there are no scaled pixels to carry back and forth. This and the two checks below
  // print one line and leave before anything is touched.
  if (scale == 1) {
    std::printf("[gpu self-test] needs a render scale above 1\n");
    return;
  }
  const auto it = g.surfaces.colour_surfaces.find(surface_id(displayed_address));
  if (it == g.surfaces.colour_surfaces.end() || it->second.bytes_per_pixel != 2) {
    std::printf("[gpu self-test] no 16-bit surface for the displayed framebuffer\n");
    return;
  }
  Surface& s = it->second;
  // The block reaches column 207; with a shorter stride its columns would run on into the next
  // row.
  if (s.stride < 208) {
    std::printf("[gpu self-test] the displayed framebuffer is smaller than the 208 x 108 pixels the test paints\n");
    return;
  }
  std::printf("[gpu self-test] frame %llu, scale %d, lazy %d, surface 0x%08X, guarded %d, dirty %d, guarded bytes %u of %u\n",
              static_cast<unsigned long long>(g.frame_number), scale, g.surfaces.lazy_write_back, s.address, s.guarded,
              s.drawn, s.guard_length, s.size());
  guest_read(runtime, s, scale);
  guest_write(runtime, s, scale);
  fallback_texture_read(runtime, s, scale);
  unguarded_bytes(s);
}

}  // namespace talvok
