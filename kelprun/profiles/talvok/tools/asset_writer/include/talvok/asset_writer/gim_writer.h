#pragma once
#include <optional>
#include <vector>

#include "kelprun/types.h"

// GIM files: a root block holding picture blocks, each with an image, an optional palette
// and sequence blocks. Pixels are given as stored (rows padded to 16 bytes, swizzled when the
// order says so), one buffer per frame and level in the offset table's order.
namespace talvok::asset_writer {

struct GimPlane {
  kelprun::u16 format = 0;  // 0-3 direct colour, 4, 5 indexed
  kelprun::u16 order = 0;   // 1: swizzled
  kelprun::u16 width = 0;   // a palette: its colours
  kelprun::u16 height = 1;
  kelprun::u16 levels = 1;
  kelprun::u16 frames = 1;
  kelprun::u32 plane_mask = 0;
  std::vector<std::vector<kelprun::u8>> pixels;  // frame f, level l at f * levels + l
};

struct GimPicture {
  GimPlane image;
  std::optional<GimPlane> palette;
  std::vector<std::vector<kelprun::u8>> sequences;  // each block's data
};

// Bits of one pixel of a GIM format.
kelprun::u32 gim_bits(kelprun::u32 format);
// Bytes of level `level` of a plane (each level halves the sides, rounding up).
kelprun::u32 gim_level_bytes(const GimPlane& plane, kelprun::u32 level);
kelprun::u32 gim_level_side(kelprun::u32 side, kelprun::u32 level);
// The image or palette block data: the 48-byte header, the offset table and the pixels.
std::vector<kelprun::u8> write_gim_plane(const GimPlane& plane);
std::vector<kelprun::u8> write_gim(const std::vector<GimPicture>& pictures);

}  // namespace talvok::asset_writer
