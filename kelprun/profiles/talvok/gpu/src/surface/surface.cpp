/*
 * Keeps copies of guest video buffers enlarged by the render scale and moves pixels both ways. The
 * shadow holds the guest bytes as last seen, so a refresh finds guest writes by comparison and
 * enlarges only the pixels that changed. Writing back averages each block into guest memory and
 * updates the shadow, so the result is not mistaken for a guest write. With lazy write-back a
 * buffer's whole pages are guarded instead, and the frame end writes only the edges outside them.
 * Queued draws and newer GPU pictures must be brought in before guest changes are laid over them.
 */
#include "talvok/gpu/surface.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "kelprun/runtime.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/settings/settings_state.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

constexpr u32 kRows = 272;
constexpr u32 kPage = kelprun::GuestMemory::kGuardPageSize;

u8* guest_bytes(kelprun::Runtime& runtime, const Surface& s) {
  return runtime.memory.unguarded_video() + s.video_offset();
}

// The 32-bit colour (red in the low byte) of a pixel in the format.
template <int Format>
u32 pixel_colour(const u8* p) {
  if constexpr (Format == 3) {
    // The top byte is made unsigned before its shift, because 255 << 24 does not fit an int.
    return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
  } else {
    return expand_color16(Format, static_cast<u32>(p[0] | p[1] << 8));
  }
}

template <int Format>
void store_pixel(u8* p, const u32 c[4]) {
  if constexpr (Format == 3) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(c[i]);
  } else {
    // Channels must be 0 to 255. In format 0 the colour 255, 128, 0 packs to 31 | 32 << 5 =
    // 0x041F, stored as bytes 1F 04; the fourth channel is dropped there, and format 1 keeps just
    // its top bit.
    u32 v = 0;
    if constexpr (Format == 0) v = (c[0] >> 3) | (c[1] >> 2) << 5 | (c[2] >> 3) << 11;
    if constexpr (Format == 1) v = (c[0] >> 3) | (c[1] >> 3) << 5 | (c[2] >> 3) << 10 | (c[3] >> 7) << 15;
    if constexpr (Format == 2) v = (c[0] >> 4) | (c[1] >> 4) << 4 | (c[2] >> 4) << 8 | (c[3] >> 4) << 12;
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
  }
}

// The scale-down of guest pixels [first, end), a row piece at a time.
template <int Format>
void scale_rows_down(const Surface& s, u32 scale, u8* guest, u32 first, u32 end) {
  constexpr u32 bpp = Format == 3 ? 4 : 2;
  // Columns from 480 on are not written, so with a stride of 512 the last 32 keep their guest
  // bytes.
  const u32 columns = std::min(s.stride, 480u);
  const u32 area = scale * scale;
  const std::size_t pitch = static_cast<std::size_t>(s.stride) * scale * bpp;
  for (u32 i = first; i < end;) {
    const u32 y = i / s.stride, x0 = i % s.stride;
    // The range may start and end inside a row. With stride 512, first 500 and end 1100, the
    // pieces are columns 500 to 511, then a full row, then columns 0 to 75.
    const u32 row_end = std::min(end - (i - x0), s.stride);  // this row's end, as a column
    const u8* block_row = s.pixels.data() + static_cast<std::size_t>(y) * scale * pitch;
    for (u32 x = x0; x < std::min(row_end, columns); ++x) {
      u32 sum[4] = {};
      const u8* block = block_row + static_cast<std::size_t>(x) * scale * bpp;
      for (u32 j = 0; j < scale; ++j, block += pitch) {
        for (u32 k = 0; k < scale; ++k) {
          const u32 c = pixel_colour<Format>(block + k * bpp);
          sum[0] += c & 0xFF;
          sum[1] += (c >> 8) & 0xFF;
          sum[2] += (c >> 16) & 0xFF;
          sum[3] += c >> 24;
        }
      }
      // Adding half the area rounds to nearest: at scale 2 a sum of 42 gives (42 + 2) / 4 = 11. A
      // block of equal values gives that value back.
      for (u32& channel : sum) channel = (channel + area / 2) / area;
      store_pixel<Format>(guest + (static_cast<std::size_t>(y) * s.stride + x) * bpp, sum);
    }
    i += row_end - x0;
  }
}

// Refreshes one byte range [begin, end) of the buffer from guest memory.
void refresh_range(Surface& s, kelprun::Runtime& runtime, const u8* guest, u32 begin, u32 end) {
  if (begin >= end) return;
  SurfaceState& state = gpu_state().surfaces;
  const auto start = std::chrono::steady_clock::now();
  // One comparison of the whole range lets the usual unchanged case skip the flush and the pixel
  // loop.
  const bool differs = std::memcmp(guest + begin, s.shadow.data() + begin, end - begin) != 0;
  state.counters.refresh_nanoseconds += nanoseconds_since(start);
  if (!differs) return;
  // Draws queued earlier must land first, or they would cover the guest's newer pixels.
  flush_draws(runtime);
  // The GPU's newer picture comes back under the guest's writes, and is filled again from them.
  release_native_surface(s.address);
  const u32 bpp = s.bytes_per_pixel;
  for (u32 i = begin / bpp; i < end / bpp; ++i) {
    if (std::memcmp(guest + i * bpp, s.shadow.data() + i * bpp, bpp) == 0) continue;
    surface_upscale_pixel(s, render_scale(), guest, i % s.stride, i / s.stride);
    ++state.counters.refreshed_pixels;
  }
  // Only after the loop, which needs the old shadow to tell which pixels changed.
  std::memcpy(s.shadow.data() + begin, guest + begin, end - begin);
}

// True while every guard page of a guarded Surface is still guarded (a fault on another thread
// releases a page without telling the Surface).
bool guard_intact(const Surface& s, const kelprun::Runtime& runtime) {
  for (u32 page = 0; page < s.guard_length; page += kPage) {
    // One released page is enough to fail, since a single flag stands for the whole guarded range.
    if (!runtime.memory.guard_page_armed(s.video_offset() + s.guard_start + page)) return false;
  }
  return true;
}

void release_guard(Surface& s, kelprun::Runtime& runtime) {
  if (!s.guarded) return;
  // True lifts the protection here; guard_surface passes false to set it.
  protect_pages(runtime, s.video_offset() + s.guard_start, s.guard_length, true);
  s.guarded = false;
}

void reset_surface(Surface& s, kelprun::Runtime& runtime, u32 address, u32 stride, i32 format, u32 bpp, bool guard) {
  const i32 scale = render_scale();
  // Also clears the guarded flag, so a guard must be released beforehand; find_surface does that
  // for colour buffers through write_back_surfaces.
  s = Surface{};
  s.address = address;
  s.stride = stride;
  s.format = format;
  s.bytes_per_pixel = bpp;
  const u8* guest = guest_bytes(runtime, s);
  // The scale counts twice, for width and height: 557056 guest bytes at scale 2 need 2228224.
  s.pixels.assign(static_cast<std::size_t>(s.size()) * static_cast<std::size_t>(scale * scale), 0);
  s.shadow.assign(guest, guest + s.size());
  for (u32 y = 0; y < kRows; ++y) {
    for (u32 x = 0; x < stride; ++x) surface_upscale_pixel(s, scale, guest, x, y);
  }
  if (guard) {
    const u32 begin = s.video_offset(), end = begin + s.size();
    // Only pages wholly inside the buffer can be guarded, as the edge pages may hold other data.
    // If pages were 4096 bytes, a buffer from 1024 to 10240 would guard 4096 to 8192, giving a
    // start of 3072 and a length of 4096.
    const u32 first_page = (begin + kPage - 1) / kPage * kPage, last_page = end / kPage * kPage;
    if (first_page < last_page) {
      s.guard_start = first_page - begin;
      s.guard_length = last_page - first_page;
    }
  }
  s.last_refresh_frame = gpu_state().frame_number;
}

// Past the map's bound the least recently drawn Surface goes (everything was written back).
void make_room(SurfaceMap& map, u32 address) {
  // Replacing an existing entry does not grow the map, so nothing needs to go.
  if (map.size() < kSurfaceMapLimit || map.contains(address)) return;
  const auto oldest = std::min_element(map.begin(), map.end(), [](const auto& a, const auto& b) {
    return a.second.last_drawn < b.second.last_drawn;
  });
  release_native_surface(oldest->first);
  map.erase(oldest);
}

}  // namespace

Surface* find_surface(SurfaceMap& map, kelprun::Runtime& runtime, u32 address, u32 stride, i32 format,
                      u32 bytes_per_pixel, bool guard) {
  // Computed in 64 bits, so a large stride cannot wrap and pass the bounds check below.
  const u64 size = static_cast<u64>(stride) * bytes_per_pixel * kRows;
  const u32 masked = address & kelprun::GuestMemory::kAddressMask;
  const bool video = masked >= kelprun::GuestMemory::kVideoStart && masked < kelprun::GuestMemory::kVideoWindowEnd;
  // A range that reaches past video memory's end would read its mirror's start: no Surface.
  if (stride == 0 || !video || (address & 0x1FFFFF) + size > kelprun::GuestMemory::kVideoSize) return nullptr;
  GpuState& g = gpu_state();
  const u32 key = surface_id(address);
  if (const auto it = map.find(key); it != map.end() && it->second.stride == stride && it->second.format == format) {
    Surface& s = it->second;
    // The first lookup in a frame compares with guest memory, and later ones in that frame reuse
    // the result.
    if (guard && s.last_refresh_frame != g.frame_number) {
      s.last_refresh_frame = g.frame_number;
      surface_refresh(s, runtime);
    }
    return &s;
  }
  // Pending draws and every drawn colour buffer reach guest memory before the new Surface is
  // filled from it, because buffers may overlap. It also means that an entry evicted by make_room
  // has already been saved.
  flush_draws(runtime);
  write_back_surfaces(runtime);
  make_room(map, key);
  release_native_surface(key);
  Surface& s = map[key];
  reset_surface(s, runtime, key, stride, format, bytes_per_pixel, guard);
  return &s;
}

void surface_upscale_pixel(Surface& s, i32 scale, const u8* guest, u32 x, u32 y) {
  const u32 bpp = s.bytes_per_pixel;
  // The guest pixel is repeated over a scale by scale block: at scale 2, pixel (3, 1) fills
  // columns 6 and 7 of rows 2 and 3.
  const u8* source = guest + (static_cast<std::size_t>(y) * s.stride + x) * bpp;
  const std::size_t pitch = static_cast<std::size_t>(s.stride) * static_cast<u32>(scale) * bpp;
  for (i32 j = 0; j < scale; ++j) {
    u8* row = s.pixels.data() + (static_cast<std::size_t>(y) * static_cast<u32>(scale) + static_cast<u32>(j)) * pitch +
              static_cast<std::size_t>(x) * static_cast<u32>(scale) * bpp;
    for (i32 k = 0; k < scale; ++k) std::memcpy(row + static_cast<std::size_t>(k) * bpp, source, bpp);
  }
}

// The bounds first and end count guest pixels, not bytes, so callers divide by the bytes per
// pixel.
void scale_surface_down(const Surface& s, i32 scale, u8* guest, u32 first, u32 end) {
  switch (s.format) {
    case 0: return scale_rows_down<0>(s, static_cast<u32>(scale), guest, first, end);
    case 1: return scale_rows_down<1>(s, static_cast<u32>(scale), guest, first, end);
    case 2: return scale_rows_down<2>(s, static_cast<u32>(scale), guest, first, end);
    default: return scale_rows_down<3>(s, static_cast<u32>(scale), guest, first, end);
  }
}

void surface_refresh(Surface& s, kelprun::Runtime& runtime) {
  if (s.pixels.empty()) return;
  // A released page may have been written by the guest, so the guard is given up and the whole
  // buffer compared. While the guard holds, only the bytes before and after it are compared.
  if (s.guarded && !guard_intact(s, runtime)) release_guard(s, runtime);
  const u8* guest = guest_bytes(runtime, s);
  if (!s.guarded) return refresh_range(s, runtime, guest, 0, s.size());
  refresh_range(s, runtime, guest, 0, s.guard_start);
  refresh_range(s, runtime, guest, s.guard_start + s.guard_length, s.size());
}

void guard_surface(Surface& s, kelprun::Runtime& runtime) {
  if (!gpu_state().surfaces.lazy_write_back || s.guard_length == 0 || s.guarded) return;
  // If protection fails the Surface stays unguarded, and the frame end writes it back whole.
  s.guarded = protect_pages(runtime, s.video_offset() + s.guard_start, s.guard_length, false);
}

void surface_write_back(Surface& s, kelprun::Runtime& runtime) {
  if (!s.drawn || s.pixels.empty()) return;
  // The GPU's picture comes first, then guest writes are taken in, since the averaging below would
  // overwrite them. The guard is lifted before guest memory changes.
  flush_native_surface(s.address);
  surface_refresh(s, runtime);
  release_guard(s, runtime);
  s.drawn = false;
  s.drawn_this_frame = false;
  SurfaceState& state = gpu_state().surfaces;
  const auto start = std::chrono::steady_clock::now();
  u8* guest = guest_bytes(runtime, s);
  scale_surface_down(s, render_scale(), guest, 0, s.size() / s.bytes_per_pixel);
  // Without this copy the next refresh would see the averaged pixels as guest writes and replace
  // the enlarged detail with them.
  std::memcpy(s.shadow.data(), guest, s.size());
  state.counters.resolve_nanoseconds += nanoseconds_since(start);
  ++state.counters.write_backs;
}

void write_back_surfaces(kelprun::Runtime& runtime) {
  for (auto& [address, s] : gpu_state().surfaces.colour_surfaces) {
    surface_write_back(s, runtime);
    // Needed for buffers that surface_write_back leaves early, such as undrawn ones, which may
    // still be guarded.
    release_guard(s, runtime);
  }
}

i32 render_scale() {
  const SettingsState* settings = gpu_state().captures.settings;
  return settings != nullptr ? settings->live.render_scale : 1;
}

void change_render_scale(kelprun::Runtime& runtime, i32 scale) {
  GpuState& g = gpu_state();
  flush_draws(runtime);
  // The draws are flushed even when the scale stays the same; everything after this is skipped
  // then.
  if (g.captures.settings == nullptr || scale == render_scale()) return;
  drop_native_surfaces();
  if (render_scale() > 1) write_back_surfaces(runtime);
  g.surfaces.colour_surfaces.clear();
  g.surfaces.depth_surfaces.clear();
  clear_texture_cache();
  g.textures.framebuffer_textures.clear();
  g.texture = TextureBinding{};
  // Stored last, because the write-back above reads render_scale() and the old pixels are laid out
  // at the old scale.
  g.captures.settings->live.render_scale = scale;
}

void surfaces_frame_end(kelprun::Runtime& runtime) {
  GpuState& g = gpu_state();
  SurfaceState& state = g.surfaces;
  const i32 scale = render_scale();
  if (scale <= 1) return;
  for (auto& [address, s] : state.colour_surfaces) {
    if (!s.guarded) {
      surface_write_back(s, runtime);
      continue;
    }
    // Either nothing was drawn, or the GPU holds a newer picture than these pixels. In the second
    // case the flag stays set for a later frame end.
    if (!s.drawn_this_frame || native_image_newer(address)) continue;
    surface_refresh(s, runtime);
    s.drawn_this_frame = false;
    if (!s.guarded) {  // another thread released its pages: the whole buffer goes back
      surface_write_back(s, runtime);
      continue;
    }
    const auto start = std::chrono::steady_clock::now();
    u8* guest = guest_bytes(runtime, s);
    const u32 bpp = s.bytes_per_pixel, tail = s.guard_start + s.guard_length;
    // Only the edges are averaged and copied to the shadow. The guarded middle stays out of date
    // in guest memory until it is written back.
    scale_surface_down(s, scale, guest, 0, s.guard_start / bpp);
    scale_surface_down(s, scale, guest, tail / bpp, s.size() / bpp);
    std::memcpy(s.shadow.data(), guest, s.guard_start);
    std::memcpy(s.shadow.data() + tail, guest + tail, s.size() - tail);
    state.counters.resolve_nanoseconds += nanoseconds_since(start);
    ++state.counters.edge_write_backs;
  }
  // A texture bound from a Surface is unbound before the framebuffer textures are cleared, so the
  // binding does not outlive them.
  if (g.texture.bound_surface_texture != 0) {
    g.texture.bound_surface_texture = 0;
    g.texture.bound_texture = nullptr;
    g.texture.texture_dirty = true;
  }
  g.textures.framebuffer_textures.clear();
}

}  // namespace talvok
