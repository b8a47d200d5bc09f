#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A decoded texture as the draw state reads it. The texture decoding completes the record
// (its content key, replacement and Vulkan fields) and fills the cache.
struct TextureCacheEntry {
  bool valid = false;
  std::vector<kelprun::u32> texels;  // red in the low byte
  kelprun::i32 width = 0;            // also the row pitch
  kelprun::i32 height = 0;
  kelprun::i32 scale = 1;  // 1 for a texture at its own size
  bool hd = false;         // an enlarged replacement
  kelprun::u64 content_key = 0;
  kelprun::i32 replay_card = -1;  // -1 not yet tested, then 1 or 0
  kelprun::u32 surface_texture = 0;
  kelprun::u32 source_x = 0, source_y = 0, source_stride = 0, source_rows = 0;
};

}  // namespace talvok
