/*
 * Turns the scene program's own texel functions into the keys a replacement is looked up by, then
 * writes folders of PNG pictures and lists naming those keys. For the mods list the texels are
 * first decoded to 32-bit colours and hashed by key_of(); the packs' keys instead hash the
 * palette, the indices or the rows as guest memory holds them. Each block pattern has its own
 * seed, so a drawn pixel tells which picture answered.
 */
#include "texture_mods_folders.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <string>

#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/texture_packs.h"
#include "texture_mods_scene.h"

namespace mods_scene {
namespace fs = std::filesystem;

std::vector<u32> decoded(u32 (*texel)(unsigned, unsigned), unsigned width, unsigned height) {
  // Texels run left to right, then down: (x, y) lands at y * width + x.
  std::vector<u32> texels;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) texels.push_back(texel(x, y));
  }
  return texels;
}

std::vector<u32> sprite_texels() {
  return decoded([](unsigned x, unsigned y) { return talvok::expand_color16(1, mods_sprite_texel(x, y)); }, MODS_SIZE,
                 MODS_SIZE);
}
std::vector<u32> clut8_texels() {
  // These palette entries are 32-bit already, so they are not widened as the 16-bit colours of the
  // sprite and the 4-bit palette are.
  return decoded([](unsigned x, unsigned y) { return mods_clut8_entry(mods_clut8_index(x, y)); }, MODS_SIZE, MODS_SIZE);
}
std::vector<u32> clut4_texels() {
  return decoded(
      [](unsigned x, unsigned y) { return talvok::expand_color16(1, mods_clut4_entry(mods_clut4_index(x, y))); },
      MODS_SIZE, MODS_SIZE);
}

u64 key_of(const std::vector<u32>& texels, int width, int height) {
  return talvok::texture_content_key(texels, width, height);
}

namespace {

// A 5551-exact opaque colour of a cell: every channel survives the 5-bit round trip.
u32 cell_colour(unsigned x, unsigned y, unsigned seed) {
  // The top three bits are repeated at the bottom: 8 becomes 66 and 31 becomes 255, and 66 >> 3 is
  // 8 again.
  const auto wide = [](unsigned c5) { return (c5 << 3 | c5 >> 2) & 255u; };
  return 0xFF000000u | wide((x * 7 + seed) & 31u) | wide((y * 3 + seed * 5) & 31u) << 8 |
         wide((x ^ y ^ seed) & 31u) << 16;
}

}  // namespace

talvok::RgbaPicture block_pattern(int width, int height, int scale, unsigned seed) {
  talvok::RgbaPicture p{width * scale, height * scale, {}};
  for (int y = 0; y < p.height; ++y) {
    // Integer division puts a whole block in one cell: at scale 3, x 0 to 2 take cell 0 and x 3
    // takes cell 1. A scale of 0 would divide by zero.
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(cell_colour(x / scale, y / scale, seed));
  }
  return p;
}

void write_picture(const fs::path& path, const talvok::RgbaPicture& p) {
  // A failed write fails the test, but ASSERT_TRUE returns from this function only, so the
  // constructors calling it carry on.
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(
      talvok::write_png_rgba(path, {reinterpret_cast<const u8*>(p.pixels.data()), p.byte_size()}, p.width, p.height));
}

ModsFolder::ModsFolder() {
  write_picture(mods.path() / "pictures" / "sprite.png", block_pattern(MODS_SIZE, MODS_SIZE, 2, 1));
  write_picture(mods.path() / (talvok::format_key16(key_of(clut8_texels(), MODS_SIZE, MODS_SIZE)) + ".png"),
                block_pattern(MODS_SIZE, MODS_SIZE, 3, 2));
  write_picture(elsewhere.path() / "clut4.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 3));
  write_picture(mods.path() / "garish.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 4));
  // What the framebuffer holds once the sprite's replacement is drawn 1:1 at scale 1. Its key
  // leads to garish.png, so that picture would show if framebuffer reads were replaced.
  std::vector<u32> drawn_sprite = block_pattern(MODS_SIZE, MODS_SIZE, 1, 1).pixels;
  mods.write_file(
      "textures.ini",
      "# the scene's replacements\n" + talvok::format_key16(key_of(sprite_texels(), MODS_SIZE, MODS_SIZE)) +
          " = pictures/sprite.png\n" + talvok::format_key16(key_of(clut4_texels(), MODS_SIZE, MODS_SIZE)) + " = " +
          (elsewhere.path() / "clut4.png").string() + "\n" +
          talvok::format_key16(key_of(drawn_sprite, MODS_SIZE, MODS_SIZE)) + " = garish.png\n");
}

PacksFolder::PacksFolder() {
  write_picture(packs.path() / "clut8" / "clut8.png", block_pattern(MODS_SIZE, MODS_SIZE, 1, 5));
  packs.write_file("clut8/textures.ini", "[options]\nhash = xxh64\n[hashes]\n" +
                                             talvok::format_pack_key(clut8_palette_part(), clut8_hash()) +
                                             " = clut8.png\n");
  // 800 is 40 x 20; a single colour stays the same however the picture is fitted.
  talvok::RgbaPicture wide{40, 20, std::vector<u32>(800, 0xFF20A0E0u)};
  write_picture(packs.path() / "wide" / "w.png", wide);
  packs.write_file("wide/textures.ini",
                   "[options]\nhash = xxh32\n[hashes]\n" + talvok::format_pack_key(0, wide_hash()) + " = w.png\n");
}

u64 PacksFolder::clut8_palette_part() {
  std::vector<u32> table;
  for (unsigned i = 0; i < 256; ++i) table.push_back(mods_clut8_entry(i));
  return (0x505u ^ (0xFF03u | 0xC5000000u)) ^ XXH32(table.data(), 1024, 0xC0108888u);
}

u32 PacksFolder::clut8_hash() {
  std::vector<u8> bytes;
  for (unsigned y = 0; y < MODS_SIZE; ++y) {
    for (unsigned x = 0; x < MODS_SIZE; ++x) bytes.push_back(mods_clut8_index(x, y));
  }
  // Hashes the 1024 index bytes, not their colours, and keeps the low 32 bits of the result.
  return static_cast<u32>(XXH64(bytes.data(), bytes.size(), 0xBACD7814u));
}

u32 PacksFolder::wide_hash() {
  u32 h = 0;
  for (unsigned y = 0; y < MODS_WIDE_HEIGHT; ++y) {
    std::vector<u32> row;
    for (unsigned x = 0; x < MODS_WIDE_WIDTH; ++x) row.push_back(mods_wide_texel(x, y));
    // The product comes before the xor, and both wrap at 32 bits. From h = 0 the first row gives
    // its own hash, the second hash0 * 11 ^ hash1, so the order of rows matters.
    h = h * 11 ^ XXH32(row.data(), row.size() * 4, 0xBACD7814u);
  }
  return h;
}

}  // namespace mods_scene
