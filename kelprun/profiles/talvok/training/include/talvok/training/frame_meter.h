#pragma once
#include <array>
#include <cstdio>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

inline constexpr int kMeterCells = 72;

// A side's state in a frame: 1 start-up, 2 active, 3 recovery, 4 hit stun, 5 guard, 0 neutral.
enum MeterState : kelprun::u8 { kNeutral = 0, kStartup = 1, kActive = 2, kRecovery = 3, kHitStun = 4, kGuard = 5 };

// One side's part of the frame meter.
struct MeterSide {
  std::array<kelprun::u8, kMeterCells> cells{};
  bool hit = false;       // stunned or guarding during the exchange
  bool attacked = false;  // had an attack phase during the exchange
  kelprun::u64 neutral_at = 0;
  bool was_busy = false;
  std::array<int, 3> phases{};  // start-up, active, recovery frames of the current attack
  kelprun::u32 attack_word = 0;
  kelprun::u8 cell = 0;  // the cell being built
};

// The training frame meter: both sides' attack phases and stun as a 72-cell timeline, and the
// frame advantage at the end of each exchange.
struct FrameMeter {
  bool on = false;
  MeterSide player, opponent;  // sides 0 and 1
  int cell_count = 0;
  int idle = 0;
  bool in_exchange = false;
  int rate = 0;  // 1 at 30 frames a second, 2 in the 60 Hz mode, 0 before the first frame
  int cell_frames = 0;
  bool has_advantage = false;
  int advantage = 0;
};

// The dummy's status block.
struct TrainingStatus {
  kelprun::i64 last_run = -1;
  kelprun::u32 fighter = 0;
  int last_damage = 0;
  int last_hit = 0;
  int combo_damage = 0;
  int max_combo = 0;
  bool combo_active = false;
  bool counting = false;
  int idle = 0;
  std::string text;
  float distance = -1;
};

FrameMeter& frame_meter();
TrainingStatus& training_status();
// Clears the meter but for its on flag, and sets its rate (the panel's switch).
void clear_frame_meter(int rate);
void reset_training_status();

// The meter's log file (TALVOK_DEV_METER_LOG), written at the end of each exchange; null none.
void set_meter_log(std::FILE* file);

// Once a frame while the frame data panel shows a battle.
void update_frame_meter(const kelprun::GuestMemory& memory, kelprun::u64 frame, bool sixty_hz);
void update_training_status(const kelprun::GuestMemory& memory, kelprun::u64 frame);

}  // namespace talvok
