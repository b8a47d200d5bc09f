#include "hit_flight_model.h"

#include <cmath>

namespace hit_flight {
namespace {

constexpr float kBasisRate = 1.5f, kDefenderRate = 0.825f;  // the options' gauge basis and defender factor
constexpr float kOnGround = 0.001f, kLookAhead = 0.5f;      // the ground touch's height and look-ahead
// The reaction word of a strong (0x4) middle (0x10) hit whose ground reaction is kind 7.
constexpr kelprun::u32 kWord = 0x4 | 0x10 | 0x10000;

// The stop both fighters take: queued on the hit's frame and the next (+10924), then counted
// down from its length one frame later.
void stop(ModelFighter& f, int n, int hit) {
  if (n == hit || n == hit + 1) f.stop_pending = kHitFlightStop;
  const int since = n - (hit + 2);
  if (since >= 0 && since < kHitFlightStop) f.stop_counter = kHitFlightStop - since;
}

}  // namespace

std::vector<ModelFrame> model_frames(int hit, int frames) {
  std::vector<ModelFrame> out(frames);
  // Gauge gained from the basis (ten-thousandths of the attack's points x the basis rate).
  const float basis = static_cast<float>(kHitFlightDamage) * kBasisRate;
  const float attacker_gain = basis / 10000.0f * 1.0f * 1.0f;
  const float defender_gain = attacker_gain * kDefenderRate;
  // The explicit flight: the rise, and one gravity topping out after T/2 + H frames.
  const float rise = kHitFlightRise;
  const float gravity = -std::fabs(rise / static_cast<float>(kHitFlightFrames / 2 + kHitFlightHang));
  float y = 0.0f, v = 0.0f;
  bool flying = false, landed = false;
  for (int n = 0; n < frames; ++n) {
    ModelFighter& a = out[n].fighters[0];
    ModelFighter& d = out[n].fighters[1];
    if (n < hit) continue;
    d.s548 = kWord;
    stop(a, n, hit);
    stop(d, n, hit);
    if (n == hit) {
      d.pending_damage = kHitFlightDamage;
      a.combo_hits = 1;
      d.combo_taken[0] = 1;
    } else {  // the vitals step takes the pending damage and gauge in the next frame
      d.damage = kHitFlightDamage;
      a.gauge = attacker_gain;
      d.gauge = defender_gain;
    }
    if (n == hit + 1) {
      v = rise;
      flying = true;
    }
    if (flying) {
      const float before = y;
      y += v;
      v += gravity;
      const float ahead = y + (v < kLookAhead ? v : 0.0f);
      if (ahead < kOnGround && y <= before) {
        v = 0.0f;
        flying = false;
        landed = true;
        d.height = y;
        d.speed_y = v;
        continue;
      }
      d.airborne = true;
    } else if (landed) {
      y = 0.0f;
    }
    d.height = y;
    d.speed_y = v;
  }
  return out;
}

}  // namespace hit_flight
