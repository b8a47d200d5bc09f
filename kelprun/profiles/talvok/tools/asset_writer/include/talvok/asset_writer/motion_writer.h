#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"

// Motion banks (.mot) as the tools write them: big-endian, the file header, the motion table,
// then each motion's header, track array and key arrays (times, then values) in table order.
namespace talvok::asset_writer {

// The upper half of a float (truncated): the form of a motion key's numbers.
kelprun::u16 float_half(float value);

struct MotTrackSpec {
  kelprun::u32 flags = 0x1;       // 0x1 translation, 0x2 scale, 0x1C rotation, 0x2000000 linear
                                  // 0x4000000 40-byte values
  kelprun::i16 node = 0;
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;  // as halves; 40-byte values padded with zeros
  int key_count = -1;             // -1: the times' count
};

struct MotMotionSpec {
  bool present = true;            // false: a null table entry
  float blend_in = 0.0f;
  float end_time = 1.0f;
  std::vector<MotTrackSpec> tracks{};
};

struct MotBankSpec {
  kelprun::i16 first = 0;
  kelprun::u16 converted = 0;     // the flag as written (1: a file marked converted)
  std::vector<MotMotionSpec> motions;
};

std::vector<kelprun::u8> write_mot(const MotBankSpec& bank);

}  // namespace talvok::asset_writer
