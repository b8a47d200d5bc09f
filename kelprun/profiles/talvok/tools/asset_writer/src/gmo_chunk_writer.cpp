/*
 * Turns a tree of chunks into GMO bytes, depth first: writing a chunk first writes its children,
 * whose total length goes into its size field. One layout function computes the offsets both for
 * the writer and for callers that only ask for them, so the two agree. The long header form
 * carries a name and offsets; the short one carries little more than type and size, and a name set
 * on such a chunk is not written.
 */
#include "talvok/asset_writer/gmo_chunk_writer.h"

#include <cstring>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr u32 kLongHeader = 16;
constexpr u32 kShortHeader = 8;
constexpr u32 kShortBit = 0x8000;

u32 align4(std::size_t value) { return static_cast<u32>((value + 3) / 4 * 4); }

std::vector<u8> children_bytes(const GmoChunk& chunk) {
  std::vector<u8> out;
  for (const GmoChunk& child : chunk.children) {
    const std::vector<u8> one = write_gmo_chunk(child);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

}  // namespace

u32 gmo_float_bits(float value) {
  u32 bits;
  // Copying the bytes keeps the exact bit pattern: 1.0 becomes 0x3F800000.
  std::memcpy(&bits, &value, 4);
  return bits;
}

GmoChunk gmo_words(u16 type, const std::vector<u32>& words, bool short_form) {
  ByteWriter out;
  for (const u32 word : words) out.u32_(word);
  GmoChunk chunk;
  chunk.type = type;
  chunk.short_form = short_form;
  chunk.data = out.take();
  return chunk;
}

GmoChunk gmo_floats(u16 type, const std::vector<float>& values, bool short_form) {
  std::vector<u32> words;
  for (const float value : values) words.push_back(gmo_float_bits(value));
  return gmo_words(type, words, short_form);
}

namespace {

GmoChunkLayout layout_with(const GmoChunk& chunk, std::size_t child_bytes) {
  GmoChunkLayout layout{};
  if (chunk.short_form) {
    layout.data_offset = kShortHeader;
    layout.data_end = kShortHeader + static_cast<u32>(chunk.data.size());
    layout.child_offset = align4(layout.data_end);
    layout.size = layout.child_offset + static_cast<u32>(child_bytes);
    return layout;
  }
  // The name takes a terminator and padding to 4 bytes: "root" needs 5, rounded up to 8, so its
  // data starts at 24.
  layout.data_offset = kLongHeader + align4(chunk.name.size() + 1);
  // This end is unpadded, so the exact data length can still be read although the children start
  // on a 4-byte boundary.
  layout.data_end = layout.data_offset + static_cast<u32>(chunk.data.size());
  layout.child_offset = align4(layout.data_end);
  layout.size = layout.child_offset + static_cast<u32>(child_bytes);
  return layout;
}

}  // namespace

GmoChunkLayout gmo_chunk_layout(const GmoChunk& chunk) { return layout_with(chunk, children_bytes(chunk).size()); }

std::vector<u8> write_gmo_chunk(const GmoChunk& chunk) {
  const std::vector<u8> children = children_bytes(chunk);
  const GmoChunkLayout layout = layout_with(chunk, children.size());
  ByteWriter out;
  out.u16_(chunk.type | (chunk.short_form ? kShortBit : 0));
  // The raw_ fields replace only the number written; the bytes themselves stay where the layout
  // puts them.
  out.u16_(chunk.raw_data_offset.value_or(chunk.short_form ? 0 : layout.data_offset));
  out.u32_(chunk.raw_size.value_or(layout.size));
  if (!chunk.short_form) {
    out.u32_(chunk.raw_child_offset.value_or(layout.child_offset));
    out.u32_(chunk.raw_data_end.value_or(layout.data_end));
    out.bytes(std::vector<u8>(chunk.name.begin(), chunk.name.end()));
    out.zeros(layout.data_offset - kLongHeader - chunk.name.size());
  }
  out.bytes(chunk.data);
  out.align(4);
  out.bytes(children);
  return out.take();
}

std::vector<u8> write_gmo(const GmoChunk& root) {
  ByteWriter out;
  out.bytes({'O', 'M', 'G', '.', '0', '0', '.', '1', 'P', 'S', 'P', 0});
  out.zeros(4);
  out.bytes(write_gmo_chunk(root));
  return out.take();
}

}  // namespace talvok::asset_writer
