#pragma once
// One input of the shot definition fuzzer (as its start test runs it too). Shot definitions through
// the recompiled battle rules: the input is a character package's data; a definition at an offset
// from it is bound to a parent shot (made as the shot command makes one: created, set up, its set
// made from its parameter record), which spawns with every trigger 0-5; up to 120 frames of shot
// tasks, frame preparation and attack passes run against a stand-in fighter (until no task is
// left), then the battle ends and every task is stopped. No call may stop the module, and
// afterwards every shot record is back in its pool and every id free. The battle, the maths
// tables, the shot heap, the two fighters and the shot pools are set up once before the start
// is kept: their set-up, the tables' above all, took most of each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "game_battle_calls_program.h"
#include "started_battle.h"
#include "support/clock_at_zero.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"

namespace shot_defs_fuzz {

namespace symbols = recompiled_game_battle_calls::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kFighters = GuestCall::kInput + 0x100000, kStride = 0x3000;
constexpr u32 kWork = GuestCall::kInput + 0x180000, kContext = kWork, kHeader = kWork + 0x40, kResource = kWork + 0x100,
              kParams = kWork + 0x200, kBlock = kWork + 0x400;
constexpr u32 kShotRecords = 90, kIds = 100, kFrames = 120, kEndFrames = 4;
constexpr u32 kDefinition = 1164, kShotParams = 1168, kShotBlock = 1404, kShotPackage = 2820;

using Reader = FuzzReader;

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_shot_defs: %s %s\n", what, detail.c_str());
  std::abort();
}

// The call, which must return; a stop or a host fault is a finding.
inline void must(GuestCall& guest, u32 function, std::initializer_list<u32> args, u32* out = nullptr) {
  kelprun::AllegrexContext& ctx = guest.runtime().context;
  int reg = kelprun::AllegrexContext::kA0;
  for (const u32 arg : args) ctx.gpr(reg++) = arg;
  ctx.sp() = GuestCall::kStackTop;
  ctx.ra() = test_support::kThreadReturnAddress;
  guest.runtime().clear_stop();
  try {
    kelprun::run_loop(guest.runtime(), function, 200000000);
  } catch (const std::exception& e) {
    fail("a host fault:", e.what());
  }
  if (guest.runtime().error_text() != test_support::kThreadReturned) fail("the guest stopped:", guest.runtime().error_text());
  if (out != nullptr) *out = ctx.gpr(kelprun::AllegrexContext::kV0);
}

// The package's context: its data block is the input, its resource as long as the input,
// header words 5 and 6 (indexes 29 and 30) the stand-in owner and no model; the rest of the
// work area is clear in the start.
inline void package(GuestCall& guest, u32 bytes, u32 size, u32 owner) {
  auto& m = guest.runtime().memory;
  m.store32(kContext + 12, kHeader);
  m.store32(kHeader + 4 * 23, bytes);
  m.store32(kHeader + 4 * 22, kResource);
  m.store32(kHeader + 4 * 5, owner);
  m.store32(kResource + 52, bytes);
  m.store32(kResource + 56, size);
}

// `count` frames: the shot tasks, both fighters' shot preparation and the attack passes.
inline void frames(GuestCall& guest, u32 a, u32 d, u32 count) { must(guest, symbols::sym_shot_frames, {a, d, count}); }

inline u32 free_records(GuestCall& guest) {
  auto& m = guest.runtime().memory;
  const u32 pool = m.load32(symbols::sym_GameShots);
  u32 n = 0;
  for (u32 node = m.load32(pool); node != 0 && n <= kShotRecords; node = m.load32(node)) ++n;
  return n;
}

inline void set_up(GuestCall& guest) {
  test_support::register_clock_at_zero(guest.runtime());
  start_battle(guest, [&] {
    auto& m = guest.runtime().memory;
    must(guest, symbols::sym_battle_math_start, {});
    must(guest, symbols::sym_shot_heap_start, {});
    const u32 a = kFighters, d = kFighters + kStride;
    must(guest, symbols::sym_battle_add, {a, 0});
    must(guest, symbols::sym_battle_add, {d, 1});
    for (u32 f : {a, d}) {
      must(guest, symbols::sym_shot_list_init, {f});
      m.store32(f + 528, 0x2);
      m.store32(f + 5648, 0x3F800000);
      m.store32(f + 5668, 0x3F800000);
      m.store32(f + 5688, 0x3F800000);
      m.store32(f + 5708, 0x3F800000);
    }
    m.store32(d + 5696, 0x3FC00000);
    must(guest, symbols::sym_melee_hurt_sphere, {d, 0x3F000000});
    must(guest, symbols::sym_ShotPoolInit, {});
  });
}

// The input with its 120 frames run by `shot_frames` (a guest entry taking the fighters and the
// count): the fuzzer's own ends them once no task is left, the shortcut test runs them all.
// Returns the frames that entry ran.
inline u32 input_with_frames(GuestCall& guest, const uint8_t* data, std::size_t size, u32 shot_frames) {
  if (size < 8 || size > 0x40000) return 0;
  guest.back_to_start();
  auto& m = guest.runtime().memory;
  const u32 bytes = guest.put(0, std::span<const u8>(data, size));
  Reader in{data, size};
  const u32 a = kFighters, d = kFighters + kStride;
  package(guest, bytes, static_cast<u32>(size), a);
  m.store32(kParams + 8, 0x200 | (in.byte() & 0x40));
  m.store32(kBlock + 40, 60 + in.byte());
  m.store32(kBlock + 24, 0x4000);
  m.store32(kBlock + 48, in.byte());
  m.store32(kBlock + 52, 0x3F800000);
  m.store32(kBlock + 60, 1000);
  u32 parent = 0, task = 0;
  must(guest, symbols::sym_ShotCreate, {a, in.byte() % 6, 0xFFFFFFFFu, 0, 0, kParams}, &parent);
  if (parent != 0) must(guest, symbols::sym_ShotKindSetup, {a, d, parent, kParams, kBlock}, &task);
  if (task != 0) {
    must(guest, symbols::sym_ShotInitFromDef, {parent, task, kParams});
    m.store32(parent + kShotPackage, kContext);
    must(guest, symbols::sym_ShotLoadDef, {kContext, parent, in.word() % static_cast<u32>(size)});
    for (u32 trigger = 0; trigger <= 5; ++trigger)
      must(guest, symbols::sym_ShotSpawn, {parent, 0, m.load32(parent + kDefinition), parent + kShotParams,
                                           parent + kShotBlock, trigger});
  }
  u32 frames_run = 0;
  must(guest, shot_frames, {a, d, kFrames}, &frames_run);
  m.store32(symbols::sym_GameBattle + 32, 0x400);
  m.store32(d + 560, 0x4000000);
  frames(guest, a, d, kEndFrames);
  must(guest, symbols::sym_TaskBroadcast, {1});
  frames(guest, a, d, 1);
  u32 tasks = 0;
  must(guest, symbols::sym_TaskCount, {}, &tasks);
  if (tasks != 0) fail("tasks left:", std::to_string(tasks));
  if (free_records(guest) != kShotRecords) fail("records not back:", std::to_string(free_records(guest)));
  for (u32 i = 0; i < kIds; ++i)
    if (m.load32(symbols::sym_GameShots + 4 + 4 * i) != 0xFFFFFFFFu) fail("an id still taken:", std::to_string(i));
  return frames_run;
}

inline void input(GuestCall& guest, const uint8_t* data, std::size_t size) {
  input_with_frames(guest, data, size, symbols::sym_shot_frames_while_tasks);
}

}  // namespace shot_defs_fuzz
