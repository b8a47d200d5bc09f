#include <array>

#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

kelprun::i16 to_sample(float x) {
  if (x >= 1.0f) return 32767;
  if (x <= -1.0f) return -32767;
  return static_cast<kelprun::i16>(x * 32767.0f);
}

}  // namespace

int decode_atrac_frame(Decoder& decoder, std::span<const kelprun::u8> frame,
                       kelprun::i32 output_channels, std::vector<kelprun::i16>& samples) {
  alignas(32) static thread_local std::array<float, kAtracSampleValues> left, right;
  const int n = decoder.decode(frame, left.data(), right.data());
  if (n < 0) return -1;
  const float* second = decoder.channels() == 2 ? right.data() : left.data();
  if (samples.size() < kAtracSampleValues) samples.resize(kAtracSampleValues);
  const int count = std::min(n, static_cast<int>(kAtracSampleValues) / std::max(output_channels, 1));
  for (int i = 0; i < count; ++i) {
    if (output_channels == 2) {
      samples[2 * i] = to_sample(left[i]);
      samples[2 * i + 1] = to_sample(second[i]);
    } else {
      samples[i] = to_sample(left[i]);
    }
  }
  return n;
}

}  // namespace talvok
