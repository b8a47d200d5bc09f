#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "guest_words.h"
#include "kelprun/runtime.h"
#include "replay_state.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/check_word.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/replay/replay.h"
#include "talvok/replay/replay_links.h"
#include "tick_stream.h"

namespace talvok::replay_test {

namespace w = replay_words;
using kelprun::u32;
using kelprun::u64;

// A runtime with guest memory and a host driver that calls the hooks as the game does: the
// battle-begin script site, the per-fighter input routine for each fighter of a tick, the pad
// code, the frame end's step.
class ReplayModuleTest : public ::testing::Test {
 protected:
  static constexpr u32 kSite = 0x08C00000;  // where the battle-begin words stand
  static constexpr u32 kFighters[4] = {0x09000000, 0x09010000, 0x09020000, 0x09030000};

  kelprun::Runtime rt{0x2000000};
  kelprun::AllegrexContext ctx{};
  test_support::TempDir dir;

  void SetUp() override {
    reset_gpu_state();
    controller_state() = ControllerState{};
    kelprun::HookRegistry<ReplayLinks>::reset();
    kelprun::HookRegistry<ReplayHostCalls>::reset();
    replay_setup(rt, dir.path() / "replays");
    const u32 words[] = {0x3F1A0104, 0x00000001, 0x3F1D0809, 0x0002AEB4};
    for (u32 i = 0; i < 4; ++i) rt.memory.store32(kSite + 4 * i, words[i]);
    rt.memory.store32(w::kRandomSeed, 0x1234);
  }
  void TearDown() override { reset_replay_state(); }

  ReplayModuleState& state() { return replay_state(); }
  void put_fighter(u32 slot, bool in_play = true) {
    rt.memory.store32(w::kObjectSlots + 8 * slot, 1);
    rt.memory.store32(w::kObjectSlots + 8 * slot + 4, kFighters[slot]);
    rt.memory.store32(kFighters[slot] + w::kInPlay, in_play ? 1 : 0);
  }
  void remove_fighter(u32 slot) { rt.memory.store32(w::kObjectSlots + 8 * slot, 0); }
  void script_jump(u32 target, u32 pc = w::kSeqFetch2) {
    ctx.gpr(8) = target;
    ctx.gpr(7) = target;
    replay_before_call(rt, ctx, pc);
  }
  void battle_begins() { script_jump(kSite); }
  // One run of the input routine for the object at `fighter`, after the game's pad read left
  // `game_buttons` (when not 0) in its button word.
  void fighter_input(u32 fighter, u32 game_buttons = 0) {
    if (game_buttons != 0) rt.memory.store32(fighter + w::kButtons, game_buttons);
    ctx.gpr(4) = fighter;
    replay_before_call(rt, ctx, w::kFighterInput);
    replay_after_call(rt, ctx, w::kFighterInput);
  }
  // `count` ticks of the fighters in the given slots.
  void run_ticks(u64 count, std::initializer_list<u32> slots) {
    for (u64 t = 0; t < count; ++t) {
      for (u32 slot : slots) fighter_input(kFighters[slot]);
    }
  }
  void pad_update() {
    replay_before_call(rt, ctx, w::kPadUpdate);
    replay_after_call(rt, ctx, w::kPadUpdate);
  }
  void next_frame() {
    ++gpu_state().frame_number;
    replay_frame(rt);
  }
  void decide_match() { rt.memory.store32(w::kRuleFlags, w::kDecidedBit); }
  u32 buttons_of(u32 slot) { return rt.memory.load32(kFighters[slot] + w::kButtons); }
  const PadSample& forced() { return controller_state().forced; }
  bool forcing() { return controller_state().force_on; }
};

}  // namespace talvok::replay_test
