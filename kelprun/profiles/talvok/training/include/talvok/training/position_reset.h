#pragma once
#include <array>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// Where a fighter stood when it came into its object slot: the first frame at which the new
// fighter had a facing other than 0.
struct StartPose {
  kelprun::u32 fighter = 0;  // 0: empty
  float x = 0, y = 0, z = 0;
  kelprun::u32 facing = 0;  // 16-bit angle units in the low half
};

// The training position reset: the captured poses and the reset in progress.
struct PositionReset {
  std::array<StartPose, 4> poses{};
  bool requested = false;
  kelprun::u32 slot_mask = 3;  // bit n: slot (four-actor mode) or side n
  int hold = 0;                // frames over which one request is applied
  int remaining = 0;
  kelprun::u64 resets = 0;     // requests applied
};

PositionReset& position_reset();
void reset_position_reset();

// The frame end's capture of each new fighter's start pose (slots 0 to 3).
void capture_start_poses(const kelprun::GuestMemory& memory);

// Asks for both fighters to be put back at their start poses at the next frame end: only in
// a training battle whose two start poses are captured; otherwise logs why and answers false.
bool request_training_position_reset(const kelprun::GuestMemory& memory);

// The frame end's reset step, while a request or applications of a held one remain: rewrites
// every copy of each fighter's position that holds exactly the old one.
void apply_training_position_reset(kelprun::GuestMemory& memory, kelprun::u64 frame);

// The model viewer's placement: the start pose of actor `index` becomes this position and
// facing, and that one slot is reset. Needs a training battle, or the four-actor mode while the
// viewer's actor battle runs, a captured pose, and a finite facing (reduced modulo 360).
bool place_actor(const kelprun::GuestMemory& memory, int index, const std::array<float, 3>& position, float degrees,
                 bool viewer_battle_running);

// The model viewer's four-actor switch: four rows instead of two, and the reset's default mask
// with them (15, else 3).
void set_four_actor_mode(bool on);

}  // namespace talvok
