#pragma once
#include <array>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// Matches won in versus, counted by the host into sets of "first to N".
struct SetTracker {
  int set_length_setting = 0;  // the settings' offline set format: first to N, below 2 off
  kelprun::u32 active_length = 0;  // the length of the set in progress, 0 none
  std::array<int, 2> wins{};
  bool decided = false;
  int winner = -1;
  bool p2_is_cpu = false;
  kelprun::u64 decided_frame = 0;
};

// The process-wide record (emulation thread only).
SetTracker& set_tracker();
void reset_set_tracker();

// A versus match ended with that side's win (0 or 1; -1 none). Counted only in versus mode, with
// a set length of 2 or more, and not in an online versus or while a replay drives the input.
void count_set_match(const kelprun::GuestMemory& memory, int winner);

// The frame end's step: ends the set when the game leaves versus, and starts the next one 300
// frames after a set was decided once a new match is under way.
void sets_frame_step(const kelprun::GuestMemory& memory);

}  // namespace talvok
