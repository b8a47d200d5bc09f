#pragma once
#include <array>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/mods/content_key_stream.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// A texture's layout as the texture registers give it. Formats: 0 5650, 1 5551, 2 4444,
// 3 8888, 4 to 7 CLUT indices of 4, 8, 16 and 32 bits, 8 to 10 DXT.
struct TextureLayout {
  i32 format = 0;
  i32 width = 0;
  i32 height = 0;
  u32 buffer_width = 0;  // texels a row in memory
  bool swizzled = false;

  u32 bits_per_texel() const;
  u32 row_bytes() const { return bits_per_texel() * buffer_width / 8; }
  u64 size() const { return static_cast<u64>(row_bytes()) * static_cast<u64>(height); }
};

// The colour look-up table as the GE loaded it, with its CMODE register's low 24 bits.
struct ClutView {
  const std::array<u8, 1024>* table = nullptr;
  u32 mode = 0;
};

// The texel of a CLUT index through the mode's shift, mask and offset; 8888 entries wrap at
// 256, 16-bit ones at 512.
u32 clut_entry(const ClutView& clut, u32 index);
// The same with the GPU state's table and CMODE register.
u32 clut_lookup(u32 index);

// The content key of a texture: its layout and bytes, and for CLUT formats the mode and all
// 1024 CLUT bytes. Counts the bytes in the hashed-bytes statistic.
u64 texture_cache_key(u64 size, i32 format, i32 width, i32 height, u32 buffer_width, bool swizzled,
                      const u8* bytes);
u64 texture_key(const TextureLayout& layout, std::span<const u8> bytes, const ClutView& clut);

// Decodes width x height texels (red in the low byte) from `bytes` (layout.size() of them);
// texels right of the buffer width, or whose bytes lie past the end, are 0. With a key, every
// texel is handed to it in order as it is decoded.
void decode_texels(const TextureLayout& layout, std::span<const u8> bytes, const ClutView& clut,
                   std::vector<u32>& texels, ContentKeyStream* key = nullptr);

// Exchanges the cross and circle glyphs of a 128 x 512 prompt atlas in the PSP menus' layout;
// true when it did.
bool prompt_atlas_check(std::span<u32> texels, i32 width, i32 height);

// Resolves the texture registers to the current texture binding: decoded from guest memory
// through the content-keyed cache, or copied from a render-scale framebuffer. Leaves no binding
// (the case counted) for DXT textures, bad sizes and textures outside guest memory.
void decode_texture(kelprun::Runtime& runtime);

}  // namespace talvok
