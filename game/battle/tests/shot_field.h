#pragma once
// Shots made through their kind's set-up on a field of two fighters of teams 0 and 1 without
// models: no anchor or aim node, so a shot starts at its start offset and a launch pitch of
// 0x4000 sends it along +Z. Its parameter record and kind block lie in scratch memory.
#include <cmath>

#include "battle_guest.h"
#include "shot_record.h"
#include "support/clock_at_zero.h"

namespace battle_test {

constexpr u32 kRunsUnlinked = 0x200, kNoBoundsEnd = 0x40;

struct ShotField {
  static constexpr u32 kParams = BattleGuest::kScratch, kBlock = BattleGuest::kScratch + 0x400,
                       kLinkWords = BattleGuest::kScratch + 0x600, kSlot = BattleGuest::kScratch + 0x640,
                       kMatrix = BattleGuest::kScratch + 0x680;
  BattleGuest g;
  u32 a, d;
  ShotField() {
    test_support::register_clock_at_zero(g.guest().runtime());
    g.call(symbols::sym_battle_math_start, {});
    g.call(symbols::sym_shot_heap_start, {});
    a = g.add(0, 0);
    d = g.add(1, 1);
    for (u32 f : {a, d}) g.call(symbols::sym_shot_list_init, {f});
    for (u32 i = 0; i < 0x800; i += 4) g.store(BattleGuest::kScratch + i, 0);
    g.store(kParams + 8, kNoBoundsEnd);
    g.store(kLinkWords, 0x400000);
    g.call(symbols::sym_ShotPoolInit, {});
    block(0, 0x4000, 100, 1.0f, 0, 1000);
  }
  // The kind block: kind, launch pitch, speed (hundredths), factor, limits (hundredths).
  void block(u32 kind, int32_t pitch, int32_t speed, float factor, int32_t low, int32_t high) {
    g.store(kBlock + kBlockKind, kind);
    g.store(kBlock + kBlockAngles, static_cast<u32>(pitch));
    g.store(kBlock + kBlockSpeed, static_cast<u32>(speed));
    g.storef(kBlock + kBlockFactor, factor);
    g.store(kBlock + kBlockMin, static_cast<u32>(low));
    g.store(kBlock + kBlockMax, static_cast<u32>(high));
  }
  void life(int32_t life, int32_t linger) {
    g.store(kBlock + kBlockLife, static_cast<u32>(life));
    g.store(kBlock + kBlockLinger, static_cast<u32>(linger));
  }
  // A shot of the kind made and set up; with `linked` it gets an effect link asking for
  // notifications and a notify slot.
  u32 make(u32 kind, bool linked = true, u32 target = 0) {
    const u32 shot = g.call(symbols::sym_ShotCreate, {a, kind, static_cast<u32>(-1), 0, 0, kParams});
    if (shot == 0) return 0;
    const u32 task = g.call(symbols::sym_ShotKindSetup, {a, target, shot, kParams, kBlock});
    if (task != 0 && linked) {
      g.store(shot + kShotLink, kLinkWords);
      g.store(task + kTaskNotify, kSlot);
    }
    return shot;
  }
  u32 task(u32 shot) { return g.load(shot + kShotTask); }
  // One frame of the shot's task; the code written to its slot in that frame (0 none).
  int32_t frame(u32 task) {
    g.store(kSlot, 0);
    g.call(symbols::sym_shot_task_step, {task});
    return g.sload(kSlot);
  }
  bool freed() { return g.call(symbols::sym_TaskCount, {}) == 0 && g.call(symbols::sym_ChrHasNoShots, {a}) == 1; }
  float pos(u32 shot, u32 i) { return g.real(shot + kShotPosition + 4 * i); }
};

}  // namespace battle_test
