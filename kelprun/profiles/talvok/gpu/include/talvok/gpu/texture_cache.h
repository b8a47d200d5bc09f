#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/texture_cache_entry.h"

namespace talvok {

// The texture in use. The bound Surface (a framebuffer read as a texture at render scale) is
// kept by address with its draw count at binding time: a draw into it since then makes the
// binding stale.
struct TextureBinding {
  const TextureCacheEntry* bound_texture = nullptr;
  bool texture_dirty = true;  // a texture or CLUT register changed since the last decode
  kelprun::u32 bound_surface_texture = 0;  // the colour Surface's address, 0 none
  kelprun::u64 bound_surface_draw_count = 0;
};

// One format-4 texture of the frame as the model viewer lists them.
struct FrameTexture {
  kelprun::u32 address = 0;
  kelprun::u32 width = 0;
  kelprun::u32 height = 0;
  kelprun::u32 clut_address = 0;
  bool operator==(const FrameTexture&) const = default;
};

inline constexpr std::size_t kTextureCacheLimit = 1024;
inline constexpr std::size_t kFrameTextureListLimit = 4096;
inline constexpr std::size_t kContentKeysKept = 8192;

// Decoded textures by content key (the map's nodes stay put, so a bound entry stays valid until
// the cache is cleared, which always flushes the pending draws first), and the frame's
// framebuffer textures, shared so that records dropped at their limit stay readable by the
// queued draws that use them.
struct TextureCache {
  std::unordered_map<kelprun::u64, TextureCacheEntry> entries;
  std::vector<std::shared_ptr<TextureCacheEntry>> framebuffer_textures;
  std::vector<FrameTexture> frame_textures;
  // The content keys of textures decoded for the mods, by cache key. They outlive the entries:
  // the cache key names the texels (a hit serves them without a decode), so a texture decoded
  // again after the cache was emptied has its key without walking its texels. Emptied whole
  // at kContentKeysKept.
  std::unordered_map<kelprun::u64, kelprun::u64> content_keys;
  kelprun::u64 calls = 0;
  kelprun::u64 decodes = 0;
  kelprun::u64 cache_hits = 0;
  kelprun::u64 hashed_bytes = 0;
  kelprun::u64 snapshots = 0;  // framebuffer textures copied from Surfaces
  kelprun::u64 hd_decodes = 0;  // decodes given a replacement of scale 2 or more
  bool prompts_swapped_said = false;
  bool surface_texture_made = false;  // a Vulkan surface texture was made this frame
};

// Empties the decoded textures and has the Vulkan renderer drop every texture it made of them:
// its kept textures are keyed by the addresses of the pixels freed here. The caller has
// flushed the draws that use them.
void clear_texture_cache();

}  // namespace talvok
