#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

// Pictures for the loader's tests: each written to a file by the asset writers, with the
// stored form that the loading rules give for it, computed here from the source values.
namespace image_test {

struct StoredPlane {
  kelprun::u16 format = 0;
  kelprun::u16 width = 0;
  kelprun::u16 height = 1;
  kelprun::u16 levels = 1;
  kelprun::u16 frames = 1;
  kelprun::u16 order = 0;
  kelprun::u32 plane_mask = 0;
  std::vector<std::vector<kelprun::u8>> pixels;  // frame f, level l at f * levels + l
};

struct ImageCase {
  std::string name;
  std::vector<kelprun::u8> file;
  StoredPlane picture;
  std::optional<StoredPlane> palette;
  kelprun::u32 flags = 0;
  kelprun::u32 buffer_width = 0;
  kelprun::u32 load_count = 0;
  float u_scale = 1.0f;
  float v_scale = 1.0f;
};

// The table's cases: every format and option the loaders read.
std::vector<ImageCase> image_cases();

// Bytes of a stored level: rows of `width` pixels of `bits` padded to 16 bytes.
std::size_t stored_level_bytes(kelprun::u32 width, kelprun::u32 height, kelprun::u32 bits);

}  // namespace image_test
