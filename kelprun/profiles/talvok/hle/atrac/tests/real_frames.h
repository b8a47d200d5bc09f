#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::test {

// ATRAC3plus frames for libavcodec's decoder, no writer of them being at hand: bytes drawn
// from a fixed seed behind a valid first bit, kept when the decoder turns them into sound
// (in sequence, as a stream plays). Gives `count` frames or fewer.
std::vector<std::vector<kelprun::u8>> atrac3plus_frames(kelprun::u32 count, kelprun::u32 bytes,
                                                        kelprun::i32 channels, kelprun::u32 seed);

}  // namespace talvok::test
