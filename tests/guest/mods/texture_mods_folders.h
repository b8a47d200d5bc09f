// The users' folders the texture mods scene's tests write: replacement lists and texture packs
// whose keys are worked out from the textures the scene program makes, and the block patterns
// the pictures hold (nearest and bilinear sampling agree on them when drawn 1:1).
#pragma once
#include <filesystem>
#include <vector>

#include "kelprun/types.h"
#include "support/temp_dir.h"
#include "talvok/mods/rgba_picture.h"

namespace mods_scene {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// The textures as the decoder gives them: R in the low byte.
std::vector<u32> decoded(u32 (*texel)(unsigned, unsigned), unsigned width, unsigned height);
std::vector<u32> sprite_texels();
std::vector<u32> clut8_texels();
std::vector<u32> clut4_texels();
u64 key_of(const std::vector<u32>& texels, int width, int height);

// The cells of a width x height texture enlarged `scale` times: blocks of scale x scale pixels,
// 5551-exact opaque colours chosen by `seed`.
talvok::RgbaPicture block_pattern(int width, int height, int scale, unsigned seed);
void write_picture(const std::filesystem::path& path, const talvok::RgbaPicture& p);

// The mods folder: the sprite 2x through a list line, the 8-bit CLUT texture 3x by its file
// name, the 4-bit CLUT texture 1x by an absolute list value, and a garish picture for the
// framebuffer part that must not be replaced.
struct ModsFolder {
  test_support::TempDir mods;
  test_support::TempDir elsewhere;

  ModsFolder();
};

// The texture packs: the 8-bit CLUT texture by an XXH64 pack under its size and palette part
// alone, the wide 8888 texture by an XXH32 pack under its data hash alone, with a picture of
// 40 x 20 that is fitted to 32 x 16. Both packs come before the list.
struct PacksFolder {
  test_support::TempDir packs;

  PacksFolder();
  // The size word (log2 32 twice) and the palette: its 1024 bytes of 32-bit entries, all loaded.
  static u64 clut8_palette_part();
  static u32 clut8_hash();
  // Rows of 128 bytes 256 bytes apart (the buffer is wider than the texture), combined x 11.
  static u32 wide_hash();
};

}  // namespace mods_scene
