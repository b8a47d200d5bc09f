#include <algorithm>
#include <cstring>

#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

// 1 and more give 32767, -1 and less -32767 (never -32768), the rest x * 32767 toward zero;
// NaN gives -32767. Values below 2^-15 give 0 by their exponent bits, before any arithmetic:
// the decoder leaves denormals, on which the float units are very slow.
kelprun::i16 to_sample(float x) {
  kelprun::u32 bits;
  std::memcpy(&bits, &x, sizeof bits);
  if ((bits & 0x7F800000u) < (112u << 23)) return 0;
  const float low = x > -1.0f ? x : -1.0f;
  const float clamped = low < 1.0f ? low : 1.0f;
  return static_cast<kelprun::i16>(static_cast<kelprun::i32>(clamped * 32767.0f));
}

}  // namespace

int decode_atrac_frame(Decoder& decoder, std::span<const kelprun::u8> frame,
                       kelprun::i32 output_channels, std::vector<kelprun::i16>& samples) {
  const int n = decoder.decode(frame);
  if (n < 0) return -1;
  const float* left = decoder.plane(0);
  const float* right = decoder.plane(decoder.channels() == 2 ? 1 : 0);
  if (samples.size() < kAtracSampleValues) samples.resize(kAtracSampleValues);
  kelprun::i16* out = samples.data();
  if (output_channels == 2) {
    // One plane at a time: the planes lie a multiple of 4 KiB apart, and reading both in
    // one loop beside the stores makes the loads wait on stores they only seem to alias.
    const int count = std::min(n, static_cast<int>(kAtracSampleValues) / 2);
    for (int i = 0; i < count; ++i) out[2 * i] = to_sample(left[i]);
    for (int i = 0; i < count; ++i) out[2 * i + 1] = to_sample(right[i]);
  } else {
    for (int i = 0; i < n; ++i) out[i] = to_sample(left[i]);
  }
  return n;
}

}  // namespace talvok
