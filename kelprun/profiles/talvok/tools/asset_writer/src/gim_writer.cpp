/*
 * Builds a GIM file from the inside out: each plane is laid out as bytes, wrapped in a block and
 * joined with its siblings into the parent's child area, up to the root. A block's header holds
 * the size of everything inside it, so children must be finished before their parent. Offsets in a
 * plane count from that plane's start, so it can be nested without adjusting them.
 */
#include "talvok/asset_writer/gim_writer.h"

#include <stdexcept>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr u32 kHeaderBytes = 48;
enum BlockType : u32 { kRoot = 2, kPicture = 3, kImage = 4, kPalette = 5, kSequence = 6 };

// A block: its 16-byte header, its data, then its children.
std::vector<u8> block(u32 type, const std::vector<u8>& data, const std::vector<u8>& children) {
  ByteWriter out;
  out.u16_(type);
  out.u16_(0);
  // The total size, then the offset where the data ends and children begin; without children the
  // two are equal.
  out.u32_(static_cast<u32>(16 + data.size() + children.size()));
  out.u32_(static_cast<u32>(16 + data.size()));
  out.u32_(16);
  out.bytes(data);
  out.bytes(children);
  return out.take();
}

}  // namespace

u32 gim_bits(u32 format) {
  static const u32 kBits[] = {16, 16, 16, 32, 4, 8, 16, 32};
  return format < 8 ? kBits[format] : 0;
}

u32 gim_level_side(u32 side, u32 level) {
  // Halving rounds up and stops at 1: a side of 5 goes 5, 3, 2, 1, 1.
  for (u32 i = 0; i < level && side > 1; ++i) side = (side + 1) / 2;
  return side;
}

u32 gim_level_bytes(const GimPlane& plane, u32 level) {
  const u32 width = gim_level_side(plane.width, level);
  // Rows are padded to 16 bytes: 20 pixels at 4 bits take 10 bytes and occupy 16.
  const u32 row = (width * gim_bits(plane.format) / 8 + 15) / 16 * 16;
  return row * gim_level_side(plane.height, level);
}

std::vector<u8> write_gim_plane(const GimPlane& plane) {
  const u32 entries = static_cast<u32>(plane.levels) * plane.frames;
  if (plane.pixels.size() != entries) throw std::invalid_argument("one pixel buffer per frame and level");
  const u32 table_bytes = (4 * entries + 15) / 16 * 16;
  std::vector<u32> offsets;
  // The rounding here must match the align(16) calls below, or the offsets miss their buffers.
  // Three entries need a 12-byte table, padded to 16, so the first buffer lies at 48 + 16 = 64.
  u32 at = kHeaderBytes + table_bytes;
  for (const std::vector<u8>& level : plane.pixels) {
    offsets.push_back(at);
    at += static_cast<u32>((level.size() + 15) / 16 * 16);
  }
  ByteWriter out;
  for (const u32 value : {kHeaderBytes, 1u, u32{plane.format}, u32{plane.order}, u32{plane.width},
                          u32{plane.height}, gim_bits(plane.format), 16u, 1u, 2u}) {
    out.u16_(value);
  }
  out.u32_(0);
  out.u32_(kHeaderBytes);
  out.u32_(kHeaderBytes + table_bytes);
  // After the loop above, this is the plane's full padded size.
  out.u32_(at);
  out.u32_(plane.plane_mask);
  for (const u32 value : {1u, u32{plane.levels}, 3u, u32{plane.frames}}) out.u16_(value);
  for (const u32 offset : offsets) out.u32_(offset);
  out.align(16);
  for (const std::vector<u8>& level : plane.pixels) {
    out.bytes(level);
    out.align(16);
  }
  return out.take();
}

std::vector<u8> write_gim(const std::vector<GimPicture>& pictures) {
  std::vector<u8> root_children;
  for (const GimPicture& picture : pictures) {
    std::vector<u8> children = block(kImage, write_gim_plane(picture.image), {});
    if (picture.palette) {
      const std::vector<u8> palette = block(kPalette, write_gim_plane(*picture.palette), {});
      children.insert(children.end(), palette.begin(), palette.end());
    }
    for (const std::vector<u8>& sequence : picture.sequences) {
      const std::vector<u8> one = block(kSequence, sequence, {});
      children.insert(children.end(), one.begin(), one.end());
    }
    const std::vector<u8> one = block(kPicture, {}, children);
    root_children.insert(root_children.end(), one.begin(), one.end());
  }
  ByteWriter out;
  out.bytes({'M', 'I', 'G', '.', '0', '0', '.', '1', 'P', 'S', 'P', 0});
  out.zeros(4);
  out.bytes(block(kRoot, {}, root_children));
  return out.take();
}

}  // namespace talvok::asset_writer
