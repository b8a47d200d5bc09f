#pragma once
#include <vector>

#include "kelprun/types.h"
#include "shared/hit_flight_frames.h"

// The host model of the hit flight scene: a launching hit landed on frame `hit` by fighter 0's
// attack (100 points, a stop of 6, kind 7 with an explicit flight of 30 frames rising 0.2),
// the reaction's flight from the next frame, and the landing; in single precision.
namespace hit_flight {

struct ModelFighter {
  kelprun::i32 damage = 0, pending_damage = 0;
  float gauge = 0.0f;
  kelprun::u32 s548 = 0;
  kelprun::i32 stop_counter = 0, stop_pending = 0, combo_hits = 0, combo_taken[3] = {0, 0, 0};
  float height = 0.0f, speed_y = 0.0f;
  bool airborne = false;
};
struct ModelFrame {
  ModelFighter fighters[kHarnessFighters];
};

std::vector<ModelFrame> model_frames(int hit, int frames);

}  // namespace hit_flight
