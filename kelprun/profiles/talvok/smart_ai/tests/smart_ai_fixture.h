// Hand-built guest RAM for the smart AI: the slot table, the player entries' CPU flags, the game
// mode and two or four fighters, driven through the call hooks as the game calls them.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <string>

#include "brain/smart_ai_state.h"
#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "shared/player_entry.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok_guest_addresses.h"

namespace talvok::smart_ai_test {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

inline constexpr u32 kPlayer = 0x09000000;
inline constexpr u32 kCpu = 0x09010000;
inline constexpr u32 kPlayerPartner = 0x09020000;
inline constexpr u32 kCpuPartner = 0x09030000;

// The test's own xorshift32 and seed, written from the generator's definition.
struct ModelRng {
  u32 x;
  static ModelRng for_brain(u32 slot, u32 fighter) {
    u32 seed = ((slot + 1) ^ (fighter * 0x9E3779B1u)) ^ 0x9E3779B9u;
    return {seed == 0 ? 1u : seed};
  }
  u32 next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  u32 percent() { return next() % 100; }
};

// The first fighter address from `from` whose brain in `slot` draws what the test wants.
template <typename Wanted>
u32 fighter_where(u32 slot, Wanted wanted, u32 from = 0x09100000) {
  for (u32 fighter = from;; fighter += 0x10) {
    ModelRng model = ModelRng::for_brain(slot, fighter);
    if (wanted(model)) return fighter;
  }
}

struct SmartAiFixture : ::testing::Test {
  kelprun::Runtime rt{0x2000000};
  kelprun::AllegrexContext ctx{};
  test_support::TempDir dir;
  test_support::ScopedEnvironment env;

  void SetUp() override {
    reset_gpu_state();
    reset_host_feature_hooks();
    reset_input_hooks();
    set_sixty_hz(false);
    set_ai_tier(0);
    set_ghost_sparring(false);
    set_training_dummy_ai(0);
  }
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    smart_ai_shutdown();
    smart_ai_state() = SmartAiState{};
    ::testing::internal::GetCapturedStdout();
    set_sixty_hz(false);
    reset_host_feature_hooks();
    reset_input_hooks();
    reset_gpu_state();
  }
  void set_sixty_hz(bool on) {
    env.set("TALVOK_60HZ", on ? "1" : "0");
    ::testing::internal::CaptureStdout();
    determinism_setup({});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(sixty_hz_active(), on);
  }
  // The set-up's printed lines.
  std::string start() {
    ::testing::internal::CaptureStdout();
    smart_ai_setup(rt, dir.path());
    return ::testing::internal::GetCapturedStdout();
  }

  void put_word(u32 fighter, u32 offset, u32 value) { rt.memory.store32(fighter + offset, value); }
  void put_float(u32 fighter, u32 offset, float value) { put_word(fighter, offset, std::bit_cast<u32>(value)); }
  u32 word(u32 fighter, u32 offset) const { return rt.memory.load32(fighter + offset); }

  void set_mode(u32 mode) { rt.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, mode); }
  void set_slot(u32 slot, u32 fighter, bool in_use = true) {
    rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, in_use ? 1 : 0);
    rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, fighter);
  }
  void set_cpu(u32 slot, bool cpu) {
    rt.memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + slot * sizeof(PlayerEntry) + offsetof(PlayerEntry, control),
                      cpu ? 1 : 0);
  }
  // A fighter on the field at (x, 0, z), facing +z, full health, an empty gauge of 1.0.
  void seat(u32 slot, u32 fighter, bool cpu, float x, float z) {
    set_slot(slot, fighter);
    set_cpu(slot, cpu);
    put_word(fighter, 544, 1);
    place(fighter, x, 0, z);
    put_word(fighter, 624, 100);
    put_word(fighter, 628, 100);
    put_float(fighter, 652, 1.0f);
  }
  // The usual battle: the player at the origin, the CPU `distance` away along z facing it.
  void seat_battle(float distance = 1.0f, u32 cpu = kCpu) {
    set_mode(6);
    seat(0, kPlayer, false, 0, 0);
    seat(1, cpu, true, 0, distance);
    put_word(cpu, 1328, 0x8000);  // facing -z, towards the player
  }
  void place(u32 fighter, float x, float y, float z) {
    put_float(fighter, 1280, x);
    put_float(fighter, 1284, y);
    put_float(fighter, 1288, z);
  }
  void set_phase(u32 fighter, i32 phase) { put_word(fighter, 3268, static_cast<u32>(phase)); }
  void set_flags(u32 fighter, u32 flags) { put_word(fighter, 532, flags); }
  void set_action(u32 fighter, i32 action) { put_word(fighter, 1512, static_cast<u32>(action)); }
  void set_damage(u32 fighter, u32 damage) { put_word(fighter, 636, damage); }
  void set_spirit(u32 fighter, float spirit) { put_float(fighter, 656, spirit); }

  // The game's call of its per-fighter input routine for the fighter: the word it stored.
  u32 input_call(u32 fighter) {
    ctx.a0() = fighter;
    smart_ai_before_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE, 1);
    return word(fighter, 7064);
  }
  // The game's call of its CPU level routine answering `level`: the level it goes on with.
  u32 level_call(u32 mode, u32 level) {
    ctx.a0() = mode;
    ctx.v0() = level;
    smart_ai_after_call(rt, ctx, TALVOK_GUEST_GD_AI_LEVEL);
    return ctx.v0();
  }
  AiBrain& brain(u32 fighter) {
    for (AiBrain& b : smart_ai_state().brains) {
      if (b.fighter == fighter) return b;
    }
    ADD_FAILURE() << "no brain";
    return smart_ai_state().brains.emplace_back();
  }
};

}  // namespace talvok::smart_ai_test
