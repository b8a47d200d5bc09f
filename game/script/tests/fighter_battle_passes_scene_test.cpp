// Group 70's battle passes run by a script in the booted two-fighter scene
// (fighter_script_scene_program.cpp): the control pass, each fighter's control step, speeds and
// position resync, and the frame step, a round a frame, leave the fighters and the battle
// frame by frame as the battle's own passes called directly do. Both runs start with each
// fighter jumping onto the other, so both move while the passes run.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "fighter_script_scene_run.h"

namespace {

using fighter_script_scene::Base;
using fighter_script_scene::BattleStep;
using fighter_script_scene::kAfterBattleFrame;
using fighter_script_scene::kAfterScripts;
using fighter_script_scene::ScriptRun;
using fighter_script_scene::Watched;
using u32 = uint32_t;

constexpr u32 kPassesFrames = 16;

// Both runs' start: each fighter jumps onto the other.
const std::string kPrelude =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    "  chr_jump_to_bone h44, [h44+11372], #30, #0, #0.0, #-50.0, #0.0\n"
    "  chr_jump_to_bone [h44+11372], h44, #20, #0, #0.0, #0.0, #0.0\n";

// The battle's passes run by the harness after the scripts.
const std::string kHoldingScript = kPrelude + "  hold\n";

// The same passes run by the script, in the battle's order, before the harness's commits.
const std::string kPassesScript = kPrelude +
                                  "frame:\n"
                                  "  battle_control_pass #0\n"
                                  "  fighter_control_step h44, #0\n"
                                  "  fighter_control_step [h44+11372], #0\n"
                                  "  fighter_apply_pushes h44, #0\n"
                                  "  fighter_apply_pushes [h44+11372], #0\n"
                                  "  fighter_sync_model h44\n"
                                  "  fighter_sync_model [h44+11372]\n"
                                  "  battle_frame_step #0\n"
                                  "  waitf 1\n"
                                  "  jmp frame\n";

// Each fighter's position, previous position, speeds, actions, status words and input, and
// the battle's flags, rule flags, time left and round ticks.
constexpr u32 kFighterWords[] = {1280, 1284, 1288, 1292, 1296, 1300, 1348, 1352, 1372, 1376,
                                 1512, 1520, 1524, 528,  532,  540,  544,  1328, 1648};
constexpr u32 kOwnPosition = 0, kOtherPosition = std::size(kFighterWords);

std::vector<Watched> passes_watched() {
  std::vector<Watched> w;
  for (Base b : {Base::kFighter0, Base::kFighter1}) {
    for (u32 offset : kFighterWords) w.push_back({b, offset});
  }
  for (u32 offset : {0u, 32u, 68u, 120u}) w.push_back({Base::kBattle, offset});
  return w;
}

const ScriptRun& by_harness() {
  static const ScriptRun run = fighter_script_scene::run_scene(kHoldingScript.c_str(), passes_watched(), kPassesFrames,
                                                               BattleStep::kBattlePasses);
  return run;
}
const ScriptRun& by_script() {
  static const ScriptRun run =
      fighter_script_scene::run_scene(kPassesScript.c_str(), passes_watched(), kPassesFrames, BattleStep::kCommitsOnly);
  return run;
}

void expect_passes_started(const ScriptRun& run) {
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], kPassesFrames);
}

TEST(FighterBattlePassesScene, ScriptedPassesEqualTheBattlesFrameByFrame) {
  expect_passes_started(by_harness());
  expect_passes_started(by_script());
  for (u32 n = 0; n < kPassesFrames; ++n) {
    const std::vector<u32>& harness = by_harness().log[n][kAfterBattleFrame];
    const std::vector<u32>& script = by_script().log[n][kAfterBattleFrame];
    for (u32 i = 0; i < harness.size(); ++i) {
      EXPECT_EQ(script[i], harness[i]) << "frame " << n << ", word " << i << " (base "
                                       << static_cast<u32>(passes_watched()[i].base) << " +"
                                       << passes_watched()[i].offset << ")";
    }
  }
}

// The passes ran inside the script's step (before the harness's commits) and moved both
// fighters along their jumps every frame: the comparison above is of frames that differ.
TEST(FighterBattlePassesScene, ThePassesRunInTheScriptsStep) {
  expect_passes_started(by_harness());
  expect_passes_started(by_script());
  const auto position = [](const ScriptRun& run, u32 n, int phase, u32 at) {
    const std::vector<u32>& words = run.log[n][phase];
    return std::vector<u32>(words.begin() + at, words.begin() + at + 3);
  };
  for (u32 n = 0; n < kPassesFrames; ++n) {
    for (u32 at : {kOwnPosition, kOtherPosition}) {
      SCOPED_TRACE("frame " + std::to_string(n) + ", word " + std::to_string(at));
      const std::vector<u32> moved = position(by_harness(), n, kAfterBattleFrame, at);
      EXPECT_NE(moved, position(by_harness(), n, kAfterScripts, at)) << "the passes move the fighter";
      EXPECT_EQ(position(by_script(), n, kAfterScripts, at), moved) << "the script moved it already";
      EXPECT_EQ(position(by_script(), n, kAfterBattleFrame, at), moved);
    }
  }
}

}  // namespace
