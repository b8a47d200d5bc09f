#pragma once
#include "brain/ai_brain.h"
#include "brain/ai_tiers.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// What one tick's observation hands the decision.
struct AiView {
  const AiTierRow* row = nullptr;
  kelprun::i32 scale = 1;
  OpponentSample sample;  // the opponent as it was the reaction delay ago
  float distance = 0;     // R, x/z to the sample
  float height = 0;       // sample y - own y
  float closing = 0;      // how much R shrank since the previous tick
  kelprun::u32 back = 4, forward = 8;
  float health_ratio = 0;  // X
  float spirit = 0, spirit_max = 0;
  kelprun::i32 own_phase = 0, own_action = 0;
  kelprun::u32 own_flags = 0;
  kelprun::i32 opponent_phase = 0;  // current, not delayed
  kelprun::u32 opponent_flags = 0;
  bool hit = false;       // own hit stun
  bool guarding = false;  // own guard
  bool threat = false;    // the sample attacks (phase 1 or 2)
};

// The observation of one tick: the history, the reaction sample, distances and the brain's
// learned reaches, windows, exchange tracker and hit runs.
AiView observe_ai_tick(const kelprun::GuestMemory& memory, AiBrain& brain, kelprun::u32 fighter, kelprun::u32 opponent,
                       kelprun::i32 tier, kelprun::i32 scale);

}  // namespace talvok
