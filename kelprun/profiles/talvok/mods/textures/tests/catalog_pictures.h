#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/texture_mods_hooks.h"

namespace talvok::test {

// A palette picture as the disc keeps it: indices row-major and 0xAABBGGRR colours.
struct DiscPicture {
  std::string name;
  int bits = 8;
  int width = 0;
  int height = 0;
  std::vector<kelprun::u8> indices;
  std::vector<kelprun::u32> palette;
};

// Indices scattered over the palette by a seed, and a palette of distinct colours.
DiscPicture disc_picture(const std::string& name, int bits, int width, int height, int colours, kelprun::u32 seed);
// The picture as a TIM2 file (32-bit palette).
std::vector<kelprun::u8> tim2_of(const DiscPicture& picture);
// A .ttd set of the pictures.
std::vector<kelprun::u8> ttd_of(const std::vector<DiscPicture>& pictures);

// A texture as the GE holds it: the picture's indices at the top-left of a width x height
// texture (the rest index 1), packed with the GE's nibble order, optionally swizzled (rows of 16 bytes or more), and its
// decoded pixels through the picture's palette (bits 3 and 4 swapped for a full palette).
struct GeTexture {
  std::vector<kelprun::u8> bytes;
  std::vector<kelprun::u32> pixels;
  TextureDescriptor descriptor;
};
GeTexture ge_texture_of(const DiscPicture& picture, int width, int height, kelprun::u32 address, bool swizzled);

}  // namespace talvok::test
