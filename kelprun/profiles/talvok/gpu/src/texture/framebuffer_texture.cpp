/*
 * Copies part of a colour Surface's render-scale pixels into a new TextureCacheEntry and binds it.
 * The copy shows the Surface as it stands at the call, so later draws into it do not reach the
 * entry. The framebuffer_textures list owns the entry, while bound_texture is a bare pointer to
 * it; the Surface's address and draw count are noted beside the binding.
 */
#include "texture/framebuffer_texture.h"

#include <chrono>
#include <memory>

#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface_id.h"

namespace talvok {

namespace {

constexpr std::size_t kSurfaceCopyRecords = 7;

u32 read_pixel(const Surface& s, const u8* p) {
  // The top byte is widened to unsigned before its shift, as shifting it as an int could reach the
  // sign bit.
  if (s.bytes_per_pixel == 4) return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
  return expand_color16(s.format, static_cast<u32>(p[0] | p[1] << 8));
}

}  // namespace

bool framebuffer_texture(kelprun::Runtime&, u32 address, i32 format, i32 width, i32 height, u32 buffer_width,
                         bool swizzled) {
  if (format < 0 || format > 3 || swizzled) return false;
  GpuState& g = gpu_state();
  const u32 key = surface_id(address);
  const Surface* found = nullptr;
  for (const auto& [surface_address, s] : g.surfaces.colour_surfaces) {
    // A texture may begin anywhere inside a Surface, not just at its first byte.
    if (key >= surface_address && key < surface_address + s.size()) {
      found = &s;
      break;
    }
  }
  if (found == nullptr || found->format != format || found->stride != buffer_width) return false;
  const auto start = std::chrono::steady_clock::now();
  const Surface& s = *found;
  // In a 2-byte Surface of stride 512, a key 20560 bytes in is pixel 10280, so x is 40 and y is
  // 20.
  const u32 offset = (key - s.address) / s.bytes_per_pixel;
  const u32 x = offset % s.stride, y = offset / s.stride;
  const i32 scale = render_scale();

  auto& records = g.textures.framebuffer_textures;
  // A call that finds eight or more records hands them all over before it adds its own.
  if (records.size() > kSurfaceCopyRecords) {
    // Queued draws may still read the dropped copies: they live until the next flush has drawn.
    for (auto& record : records) g.draw.lists.retain(std::move(record));
    records.clear();
  }
  auto entry = std::make_shared<TextureCacheEntry>();
  entry->width = width * scale;
  entry->height = height * scale;
  entry->scale = scale;
  entry->texels.assign(static_cast<std::size_t>(entry->width) * static_cast<std::size_t>(entry->height), 0);
  const u32 columns = s.stride * static_cast<u32>(scale), rows = 272 * static_cast<u32>(scale);
  const std::size_t pitch = static_cast<std::size_t>(columns) * s.bytes_per_pixel;
  // Texels past the Surface's right edge or last row are not written and stay zero from the assign
  // above.
  for (u32 j = 0; j < static_cast<u32>(entry->height) && scale * y + j < rows; ++j) {
    const u8* row = s.pixels.data() + (scale * y + j) * pitch;
    u32* out = entry->texels.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(entry->width);
    for (u32 k = 0; k < static_cast<u32>(entry->width) && scale * x + k < columns; ++k) {
      out[k] = read_pixel(s, row + (scale * x + k) * s.bytes_per_pixel);
    }
  }
  entry->valid = true;
  g.texture.bound_texture = entry.get();
  g.texture.bound_surface_texture = s.address;
  g.texture.bound_surface_draw_count = s.draw_count;
  records.push_back(std::move(entry));
  ++g.textures.snapshots;
  ++g.surfaces.counters.used_as_textures;
  const u64 spent = nanoseconds_since(start);
  g.surfaces.counters.resolve_nanoseconds += spent;
  g.times.snapshot += spent;
  return true;
}

}  // namespace talvok
