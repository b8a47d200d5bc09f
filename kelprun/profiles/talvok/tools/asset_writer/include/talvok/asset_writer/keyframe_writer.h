#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"

// Keyframe files: .bam node animation and the .tuv / .mil component container, little-endian,
// with 16-bit keys (flag 0x2) or float keys.
namespace talvok::asset_writer {

struct BamKeySpec {
  float time = 0.0f;              // a whole number with 16-bit keys
  std::array<float, 3> value{};   // as halves with 16-bit keys
};

struct BamRecordSpec {
  kelprun::u8 node = 0;
  kelprun::u8 rotation_order = 0;
  std::array<std::vector<BamKeySpec>, 3> channels;  // translation, scale, rotation
};

struct BamFileSpec {
  bool short_keys = false;
  kelprun::u32 extra_flags = 0;   // other flag bits as written (0x1: a file not loaded)
  std::vector<BamRecordSpec> records;
};

struct ComponentKeySpec {
  float time = 0.0f;              // a half with 16-bit keys
  float value = 0.0f;             // 8.8 fixed point with 16-bit keys
};

using ComponentItemSpec = std::array<std::vector<ComponentKeySpec>, 4>;

struct ComponentFileSpec {
  bool short_keys = false;
  kelprun::u32 extra_flags = 0;
  std::vector<std::vector<ComponentItemSpec>> groups;
};

std::vector<kelprun::u8> write_bam(const BamFileSpec& file);
// .tuv and .mil share the container.
std::vector<kelprun::u8> write_tuv(const ComponentFileSpec& file);
std::vector<kelprun::u8> write_mil(const ComponentFileSpec& file);

}  // namespace talvok::asset_writer
