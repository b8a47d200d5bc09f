/*
 * Estimates decoding and set-up costs in integer arithmetic, by codec, channels and frame size.
 */
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/decoder.h"

namespace talvok {

// Multiplying before dividing keeps precision: ATRAC3plus stereo with 280 bytes gives 44240 / 100
// + 1815 = 2257.
kelprun::u64 atrac_frame_cost(kelprun::u32 codec, kelprun::u32 channels, kelprun::u32 bpf) {
  const kelprun::u64 b = bpf;
  if (codec == kCodecAtrac3plus) return channels == 1 ? b * 84 / 100 + 1500 : b * 158 / 100 + 1815;
  return channels == 1 ? 685 : b * 44 / 100 + 970;
}

kelprun::u64 atrac_setup_base(kelprun::u32 codec, kelprun::u32 channels) {
  if (codec == kCodecAtrac3plus) return channels == 1 ? 524 : 646;
  return 210;
}

}  // namespace talvok
