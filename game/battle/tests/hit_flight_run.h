#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "shared/battle_harness_frames.h"
#include "shared/harness_frames.h"
#include "shared/hit_flight_frames.h"

// The hit flight scene (hit_flight_program.cpp) on the booted kernel over the harness's test
// disc, the controller driven by an input script (TALVOK_INPUT_SCRIPT).
namespace hit_flight {

struct FlightRun {
  std::string stop_reason;
  bool started = false;
  std::vector<HarnessFrame> frames;
  std::vector<HarnessBattleFrame> battle;
  std::vector<HitFlightFrame> hits;
  std::vector<kelprun::u64> ram_hashes;  // the guest's RAM at every vertical-blank wait
  std::vector<kelprun::u32> picture;     // the drawn frame, 480 x 272 (0xAABBGGRR), when asked for
};

// `drawn_frame`: the frame drawn after it ran, -1 none.
FlightRun run_flight(const std::string& input_script, kelprun::u32 frames, int drawn_frame = -1);

}  // namespace hit_flight
