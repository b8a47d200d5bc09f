#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

// GMO files: a 16-byte header, then a tree of chunks. A long chunk has a 16-byte header, its
// name, its data and its children; a short chunk (type bit 15) an 8-byte header and its data.
namespace talvok::asset_writer {

struct GmoChunk {
  kelprun::u16 type = 0;  // bits 0-14
  bool short_form = false;
  std::string name;  // long chunks only
  std::vector<kelprun::u8> data;
  // A short chunk's children are written after its data inside its size, yet a reader takes
  // them for data: short chunks have no children.
  std::vector<GmoChunk> children;
  // Raw mode: a field written as given instead of the value the layout implies (the bytes
  // written stay the same), for malformed files.
  std::optional<kelprun::u32> raw_size;
  std::optional<kelprun::u32> raw_data_offset;
  std::optional<kelprun::u32> raw_child_offset;
  std::optional<kelprun::u32> raw_data_end;
};

// A chunk of type `type` whose data is the little-endian words (floats by their bits).
GmoChunk gmo_words(kelprun::u16 type, const std::vector<kelprun::u32>& words, bool short_form = true);
GmoChunk gmo_floats(kelprun::u16 type, const std::vector<float>& values, bool short_form = true);
kelprun::u32 gmo_float_bits(float value);

// Where the parts of a long chunk land, from its first byte.
struct GmoChunkLayout {
  kelprun::u32 data_offset, data_end, child_offset, size;
};
GmoChunkLayout gmo_chunk_layout(const GmoChunk& chunk);

std::vector<kelprun::u8> write_gmo_chunk(const GmoChunk& chunk);
// The header ("OMG.00.1PSP\0" and a word not read) and the root chunk at offset 16.
std::vector<kelprun::u8> write_gmo(const GmoChunk& root);
constexpr kelprun::u32 kGmoHeaderBytes = 16;

}  // namespace talvok::asset_writer
