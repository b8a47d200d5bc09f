/*
 * Lets draws sample a colour surface through a Vulkan texture, with no guest bytes decoded. The
 * bind step finds the native surface that contains the texture's address and records the texture
 * together with the position inside it where the guest texture begins. The flag
 * surface_texture_made tells the frame step that such a texture exists, so frames without one skip
 * its work.
 */
#include "texture/surface_texture.h"

#include <memory>

#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

// More records than this and they are let go (queued draws keep theirs until drawn).
constexpr std::size_t kSurfaceTextureRecords = 63;

}  // namespace

bool bind_vulkan_surface_texture(u32 address, const TextureLayout& layout) {
  GpuState& g = gpu_state();
  if (!g.vulkan.keep_on_gpu || layout.format != 1 || layout.swizzled || layout.buffer_width == 0) return false;
  // Both addresses are cut to their low 21 bits, so mirrors of video memory compare equal.
  const u32 video = address & 0x1FFFFF;
  const i32 scale = render_scale();
  for (const auto& [id, s] : g.native_surfaces.surfaces) {
    const u32 start = id & 0x1FFFFF;
    if (s.is_depth || s.state == kNativeStale || video < start || video >= start + static_cast<u32>(s.guest_bytes)) {
      continue;
    }
    // The source position below counts in rows of buffer_width, so another row length cannot be
    // used: at scale 2, a buffer width of 512 needs a surface 1024 wide.
    const int made = s.width == static_cast<int>(layout.buffer_width) * scale ? vulkan_surface_texture(id) : 0;
    if (made <= 0) return false;
    auto& records = g.textures.framebuffer_textures;
    if (records.size() > kSurfaceTextureRecords) {
      for (auto& record : records) g.draw.lists.retain(std::move(record));
      records.clear();
    }
    // Format 1 has two bytes a texel. With buffer width 512 and scale 2, a texture 2064 bytes in
    // starts at texel 1032, which gives source_x 16 and source_y 4.
    const u32 offset = (video - start) / 2;
    auto entry = std::make_shared<TextureCacheEntry>();
    entry->width = layout.width * scale;
    entry->height = layout.height * scale;
    entry->scale = scale;
    entry->surface_texture = static_cast<u32>(made);
    entry->source_x = offset % layout.buffer_width * static_cast<u32>(scale);
    entry->source_y = offset / layout.buffer_width * static_cast<u32>(scale);
    entry->source_stride = static_cast<u32>(s.width);
    entry->source_rows = static_cast<u32>(s.height);
    entry->valid = true;
    g.texture.bound_texture = entry.get();
    g.texture.bound_surface_texture = 0;
    if (const auto surface = g.surfaces.colour_surfaces.find(id); surface != g.surfaces.colour_surfaces.end()) {
      g.texture.bound_surface_texture = surface->first;
      g.texture.bound_surface_draw_count = surface->second.draw_count;
    }
    records.push_back(std::move(entry));
    g.textures.surface_texture_made = true;
    ++g.surfaces.counters.used_as_textures;
    return true;
  }
  return false;
}

void end_surface_texture_frame_step() {
  GpuState& g = gpu_state();
  if (!g.textures.surface_texture_made) return;
  g.textures.surface_texture_made = false;
  vulkan_end_frame();
  if (g.texture.bound_texture != nullptr && g.texture.bound_texture->surface_texture != 0) {
    g.texture.bound_texture = nullptr;
    g.texture.bound_surface_texture = 0;
    g.texture.texture_dirty = true;
  }
  // Clearing can free the entries, so it comes after the bare bound_texture pointer has been let
  // go.
  if (render_scale() == 1) g.textures.framebuffer_textures.clear();
}

}  // namespace talvok
