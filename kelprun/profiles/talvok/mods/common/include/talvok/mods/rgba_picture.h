#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A decoded 32-bit picture handed to the texture decoder: row-major, top row first, each pixel
// R in bits 0 to 7 up to straight A in bits 24 to 31 (the texture cache's layout).
struct RgbaPicture {
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  std::vector<kelprun::u32> pixels;

  std::size_t byte_size() const { return pixels.size() * sizeof(kelprun::u32); }
};

// The 64-bit key of a decoded texture's pixels and size, by which users name textures.
kelprun::u64 texture_content_key(std::span<const kelprun::u32> pixels, kelprun::i32 width, kelprun::i32 height);

}  // namespace talvok
