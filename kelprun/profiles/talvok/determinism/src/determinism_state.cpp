/*
 * Holds the module's one record with the queries and resets that work on it. The 60 Hz mode counts
 * as active only once virtual time has reached the start time, and the lowest bit of the frame
 * counter gives the parity.
 */
#include "determinism_state.h"

#include "talvok/determinism/determinism.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

DeterminismState g_determinism_state;

void reset_determinism_state() {
  DeterminismState& s = determinism_state();
  if (s.hook_log != nullptr) std::fclose(s.hook_log);
  if (s.hash_log != nullptr) std::fclose(s.hash_log);
  // The logs are closed first because this overwrites their pointers; it clears the check's
  // options too.
  s = DeterminismState();
}

bool sixty_hz_active() {
  const DeterminismState& s = determinism_state();
  return s.sixty_hz && virtual_time() >= s.start_us;
}

bool sixty_hz_even_frame() {
  const DeterminismState& s = determinism_state();
  return s.sixty_hz && s.live.started && virtual_time() >= s.start_us && s.live.sixty_frame % 2 == 0;
}

u32 sixty_hz_frame_parity() { return static_cast<u32>(determinism_state().live.sixty_frame % 2); }

// Moves the counter forward by at most one: phase 1 turns 6 into 7 and leaves 7 alone.
void align_sixty_hz_parity(u32 phase) {
  u64& frame = determinism_state().live.sixty_frame;
  if ((phase & 1) != (frame & 1)) ++frame;
}

void reset_sixty_hz_rescaling() {
  DeterminismSnapshot& live = determinism_state().live;
  live.toggles.clear();
  live.remembered.clear();
  live.saved_words.clear();
  live.hold_flags.clear();
  live.saved_positions = {};
  live.saved_position_frame = {};
  live.last_accel = {};
  live.pending_accel = {};
  // An odd counter moves up to the next even one, 7 to 8, and never back.
  if (live.sixty_frame % 2 != 0) ++live.sixty_frame;
}

}  // namespace talvok
