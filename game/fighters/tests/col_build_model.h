#pragma once
#include <set>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/col_writer.h"

// The build of a ".col" written from the meshes' rules, on the host: the image the game's
// build must leave at `base`, word by word, and which words are normals (compared within a
// tolerance, the rest exactly).
namespace col_model {

struct BuiltImage {
  std::vector<kelprun::u32> words;
  std::set<std::size_t> normal_words;
  kelprun::u32 object_class = 0;  // 0x10 up-facing only, 0x20 walls only, 0x40 mixed
};

BuiltImage build_col(const talvok::asset_writer::ColFile& file, kelprun::u32 base, bool copy);

}  // namespace col_model
