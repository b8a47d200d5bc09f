#pragma once
#include <optional>
#include <string>
#include <vector>

#include "acting_package.h"
#include "fighter_assets.h"
#include "kelprun/types.h"
#include "shared/cpu_scene_frames.h"
#include "shared/harness_frames.h"
#include "talvok/game_state/game_state.h"

// The battle harness's two-fighter scene on the booted kernel (fighter_scene_program.cpp):
// a test disc whose common pack holds the packages of characters 1 and 2 (scripts that hold),
// the two body models and the 200-triangle room, the controller driven by an input script
// (TALVOK_INPUT_SCRIPT), the frames recorded by the harness; fighter 1 a computer player
// when asked, its frames recorded by its driver.
namespace fighter_scene {

// Fighter 1 as a computer player: its player's strength adjustment and the game's seed its
// state is drawn from.
struct CpuPlayer {
  kelprun::i32 strength = 0;
  kelprun::u32 game_seed = 0;
};

struct SceneRun {
  std::string stop_reason;
  bool started = false;
  std::vector<HarnessFrame> frames;
  std::string ram_sha256;  // of the guest's RAM at the end of the run
  std::vector<kelprun::u32> picture;  // the drawn frame, 480 x 272 (0xAABBGGRR), when asked for
  // The fighters of slots 0 and 1 at the end as the host's game-state reader sees them.
  bool positions_read[2] = {false, false};
  talvok::FighterPosition positions[2];
  std::vector<CpuSceneFrame> cpu_frames;
  kelprun::i32 cpu_created_seed = 0;  // the computer fighter's seed as its state was made
  std::vector<kelprun::u64> vblank_hashes;  // an acting scene's RAM before each vertical-blank wait
};

// Fighter 0's held directions, against its facing, and the landed bit of its +560 word.
constexpr kelprun::u32 kBack = 0x4, kForward = 0x8;
constexpr kelprun::u32 kLanded = 0x8;

// Where fighter 1 stands and what drives it: moved `target_x` aside from the line (x), still
// turned as placed; with `shared_pad` it reads pad 0 too.
struct TargetSetUp {
  float target_x = 0.0f;
  bool shared_pad = false;
};

// `drawn_frame`: the frame drawn after it ran, -1 none; `start_delay_us`: a wait before the
// guest's start-up, as a longer start-up would take; `commands`: both characters' package, its
// command list bound to both fighters; `acting`: both characters' package acting_package(),
// the frames run through the battle's passes with the selection chain.
SceneRun run_scene(const std::string& input_script, kelprun::u32 frames, bool room, int drawn_frame = -1,
                   kelprun::u32 start_delay_us = 0, const std::optional<CpuPlayer>& cpu = std::nullopt,
                   const TargetSetUp& target = {},
                   const std::optional<fighter_assets::CommandPackage>& commands = std::nullopt,
                   bool acting = false);

}  // namespace fighter_scene
