#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

// Stage collision files (".col"): vertex lists, optional colour lists (0xAABBGGRR words),
// meshes of triangles by index, parts naming a mesh, and the parts' extra blocks of the newer
// version. The pointer words the game fills when it builds the file are written as 0.
namespace talvok::asset_writer {

struct ColTriangle {
  std::array<kelprun::i32, 3> vertices{};
  std::array<kelprun::i32, 3> colours{};
};

struct ColMeshRecord {
  kelprun::i32 vertex_list = 0;
  kelprun::i32 colour_list = 0;
  std::array<kelprun::u8, 32> carried{};  // words +12 to +43, kept by the game
  std::vector<ColTriangle> triangles;
};

struct ColPartRecord {
  kelprun::u32 flags = 0;                // 0x20000: an extra block follows (newer version)
  std::array<kelprun::u8, 36> words{};   // words +4 to +39
  kelprun::i32 mesh = -1;
  kelprun::u32 word_44 = 0;
  std::string name;                      // at most 31 characters
  std::array<kelprun::u8, 48> extra{};
};

struct ColFile {
  static constexpr kelprun::u32 kExtraVersion = 0xFFFE0101;
  kelprun::u32 version = 0xFFFE0100;
  std::vector<std::vector<std::array<float, 3>>> vertex_lists;
  std::optional<std::vector<std::vector<kelprun::u32>>> colour_lists;  // none: a count of 0
  std::vector<ColMeshRecord> meshes;
  std::vector<ColPartRecord> parts;
  std::optional<kelprun::i32> image_size;  // the header's size word; the file's size when unset
};

std::vector<kelprun::u8> write_col(const ColFile& file);

}  // namespace talvok::asset_writer
