#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "shared/harness_frames.h"

// The battle scene as the battle's passes and the driver's frames say, frame by frame from
// the input words the guest recorded: fighter 0 at z = -1.51 facing +z walks in while forward
// is held and walks back while back is held, as the selection chain picks; fighter 1 stands at
// +1.51 facing -z. The hit-stop,
// the delayed stop, the vitals, the gauge with its life bonus, the colour flash and the body
// push. Floats in the guest's order (this file is compiled without contraction).
namespace battle_harness {

// The driver's frames (battle_harness_program.cpp).
constexpr int kFirstHit = 50, kSecondHit = 80, kGains = 100, kFullGauge = 110;
constexpr float kApart = 3.02f;

struct ModelFighter {
  int action = 0;
  float z = 0.0f;
  int hit_stop = 0, stop = 0;
  int damage = 0;
  float gauge = 0.0f;
  kelprun::u32 vitals_flags = 0;
  bool pushed = false;
  kelprun::u32 flash_colour = 0;
};

using ModelFrame = std::array<ModelFighter, kHarnessFighters>;

std::vector<ModelFrame> model_frames(const std::vector<HarnessFrame>& recorded);

}  // namespace battle_harness
