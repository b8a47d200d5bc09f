#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

struct GpuState;

// The texture decoder's profile phases.
enum TexturePhase : int {
  kPhaseFramebuffers = 0,  // framebuffers and surfaces
  kPhaseReskin = 1,
  kPhaseHash = 2,
  kPhaseDecode = 3,
};
inline constexpr int kTexturePhaseCount = 4;

// A point in time for the phase timer: the clock, and the rasterizing and surface time spent
// so far, which a phase does not count as its own.
struct ProfileReading {
  kelprun::u64 now = 0;
  kelprun::u64 excluded = 0;
};
ProfileReading profile_reading(const GpuState& g);

// Times a sequence of phases into `totals`. Closing a phase adds its wall time less the
// rasterizing and surface time that grew within it.
class PhaseTimer {
 public:
  explicit PhaseTimer(std::array<kelprun::u64, kTexturePhaseCount>& totals) : totals_(totals) {}
  void start(int phase, ProfileReading at);
  // Closes the running phase and starts `phase`.
  void switch_to(int phase, ProfileReading at);
  // Closes the running phase; the phase index stays.
  void stop(ProfileReading at);
  // What the closed phases added so far.
  kelprun::u64 elapsed() const { return elapsed_; }

 private:
  std::array<kelprun::u64, kTexturePhaseCount>& totals_;
  int phase_ = kPhaseFramebuffers;
  bool running_ = false;
  ProfileReading started_;
  kelprun::u64 elapsed_ = 0;
};

}  // namespace talvok
