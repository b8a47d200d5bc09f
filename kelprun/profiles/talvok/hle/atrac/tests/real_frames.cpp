/*
 * Finds playable ATRAC3plus frames by trial: random bytes become candidates, and one is kept when
 * it decodes audibly after the frames kept before it. The decoder's state carries over between
 * frames, so a candidate is tried with the whole history behind it.
 */
#include "real_frames.h"

#include <cmath>
#include <random>

#include "talvok/atrac/decoder.h"

namespace talvok::test {

namespace {

// Whether `candidate` decodes to sound after `kept` on a fresh decoder.
bool sounds_after(const DecoderParams& params, const std::vector<std::vector<kelprun::u8>>& kept,
                  const std::vector<kelprun::u8>& candidate) {
  // Made anew per candidate, since a rejected one may have changed the decoder's state.
  std::unique_ptr<Decoder> decoder = create_libav_decoder(params);
  if (!decoder) return false;
  for (const auto& frame : kept) {
    if (decoder->decode(frame) <= 0) return false;
  }
  const int n = decoder->decode(candidate);
  float peak = 0;
  for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(decoder->plane(0)[i]));
  return n > 0 && peak > 0.01f;
}

}  // namespace

std::vector<std::vector<kelprun::u8>> atrac3plus_frames(kelprun::u32 count, kelprun::u32 bytes,
                                                        kelprun::i32 channels, kelprun::u32 seed) {
  const DecoderParams params{kCodecAtrac3plus, channels, bytes, 0};
  std::vector<std::vector<kelprun::u8>> kept;
  std::mt19937 random(seed);
  // Tries are capped: 30 frames allow 3000, after which fewer are returned.
  for (kelprun::u32 tries = 0; kept.size() < count && tries < 100 * count; ++tries) {
    std::vector<kelprun::u8> frame(bytes);
    for (kelprun::u8& b : frame) b = static_cast<kelprun::u8>(random());
    frame[0] &= 0x7F;
    if (sounds_after(params, kept, frame)) kept.push_back(std::move(frame));
  }
  return kept;
}

}  // namespace talvok::test
