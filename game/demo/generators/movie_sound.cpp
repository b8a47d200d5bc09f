#include "movie_sound.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <random>
#include <stdexcept>

#include "talvok/atrac/decoder.h"

namespace talvok::demo {

namespace {

using kelprun::u8;

constexpr int kTries = 20000;
constexpr float kSilent = 1e-4f;
constexpr float kRushLeast = 0.02f, kRushMost = 0.25f;

std::unique_ptr<Decoder> decoder() {
  std::unique_ptr<Decoder> made = create_libav_decoder({kCodecAtrac3plus, 2, kIntroSoundUnitBytes, 0});
  if (!made) throw std::runtime_error("no ATRAC3plus decoder");
  return made;
}

// The loudest sample of both channels of `candidate` decoded after `kept`; -1 when refused.
float peak_after(const std::vector<std::vector<u8>>& kept, const std::vector<u8>& candidate) {
  std::unique_ptr<Decoder> fresh = decoder();
  for (const auto& unit : kept) fresh->decode(unit);
  const int n = fresh->decode(candidate);
  if (n <= 0) return -1;
  float peak = 0;
  for (int channel = 0; channel < 2; ++channel) {
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(fresh->plane(channel)[i]));
  }
  return peak;
}

}  // namespace

std::vector<std::vector<u8>> intro_sound_units(int count, int rush_first, int rush_last) {
  // The refused draws' complaints silenced: the decoder's own log hook set first, then replaced.
  decoder();
  av_log_set_callback([](void*, int, const char*, std::va_list) {});
  std::mt19937 random(105);
  std::vector<std::vector<u8>> kept;
  float last = 0;  // the peak of the unit kept last: after the rush each halves at least
  for (int unit = 0; unit < count; ++unit) {
    const bool rush = unit >= rush_first && unit <= rush_last;
    int tries = 0;
    for (;; ++tries) {
      if (tries == kTries) throw std::runtime_error("no sound unit found for place " + std::to_string(unit));
      std::vector<u8> candidate(kIntroSoundUnitBytes);
      for (u8& b : candidate) b = static_cast<u8>(random());
      candidate[0] &= 0x7F;  // the frame's start bit
      const float peak = peak_after(kept, candidate);
      if (rush ? (peak >= kRushLeast && peak <= kRushMost) : (peak >= 0 && peak < std::max(kSilent, last / 2))) {
        kept.push_back(std::move(candidate));
        last = peak;
        break;
      }
    }
  }
  return kept;
}

}  // namespace talvok::demo
