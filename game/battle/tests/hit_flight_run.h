#pragma once
#include <string>
#include <vector>

#include "battle_scene_run.h"
#include "kelprun/types.h"
#include "shared/hit_flight_frames.h"

// The hit flight scene (hit_flight_program.cpp) on the booted kernel over the harness's test
// disc, the controller driven by an input script (TALVOK_INPUT_SCRIPT).
namespace hit_flight {

struct FlightRun : battle_scene::SceneRecords {
  std::vector<HitFlightFrame> hits;
};

// `drawn_frame`: the frame drawn after it ran, -1 none.
FlightRun run_flight(const std::string& input_script, kelprun::u32 frames, int drawn_frame = -1);

}  // namespace hit_flight
