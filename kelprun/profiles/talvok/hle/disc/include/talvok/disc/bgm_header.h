#pragma once
#include <span>

#include "kelprun/types.h"

namespace talvok {

// What the header of one of the game's RIFF/WAVE music files says; -1 and 0 where it says
// nothing.
struct BgmTrackInfo {
  kelprun::u64 byte_count = 0;
  kelprun::u32 rate = 0;
  kelprun::u32 channels = 0;
  kelprun::i64 total_samples = -1;
  kelprun::i64 loop_start = -1;
  kelprun::i64 loop_end = -1;
  bool operator==(const BgmTrackInfo&) const = default;
};

// Fills rate and channels ("fmt "), total samples ("fact") and the first loop ("smpl") from
// the chunks of `head`, the first bytes of the file, up to its "data" chunk.
void read_bgm_header(std::span<const kelprun::u8> head, BgmTrackInfo& info);

}  // namespace talvok
