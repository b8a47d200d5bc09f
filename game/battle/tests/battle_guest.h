#pragma once
#include <bit>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "game_battle_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The battle rules' code loaded once for single calls, with a field of fighter objects in the
// guest's input area: object i at kFighters + 0x3000 i.
namespace battle_test {

using kelprun::u32;
namespace symbols = recompiled_game_battle_calls::symbols;

inline u32 bits(float f) { return std::bit_cast<u32>(f); }

// Fighter object offsets the tests write.
enum : u32 {
  kSlot = 0, kPlayer = 4, kTeam = 12, kCharacter = 16, kState = 528, k532 = 532, k540 = 540, k544 = 544,
  k548 = 548, k552 = 552, k556 = 556, k560 = 560, k564 = 564, k568 = 568, kParamSet = 616, kMaxLife = 628,
  kFloor = 632, kDamage = 636, kPending = 644, kComboDamage = 648, kGaugeMax = 652, kGauge = 656,
  kPendingGauge = 660, kAction = 1512, kStopA = 10920, kStopAPending = 10924, kStopADelay = 10928,
  kStopB = 10932, kStopBPending = 10936, kStopBDelay = 10940, kHitStopFlags = 10944, kHitStop = 10948,
  kPendingHitStop = 10952, kImposed = 11000, kNextCompanion = 11360, kLastCompanion = 11364, kPartner = 11368,
  kTarget = 11372, kHoldLink = 11380, kHoldWords = 11392
};

class BattleGuest {
 public:
  static constexpr u32 kFighters = GuestCall::kInput, kStride = 0x3000, kScratch = GuestCall::kInput + 0x40000;

  BattleGuest() : guest_(game_battle_calls_program()) { call(symbols::sym_battle_start, {}); }

  u32 call(u32 function, std::initializer_list<u32> args) {
    u32 result = 0;
    if (!guest_.call(function, args, result)) throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
    return result;
  }
  static u32 fighter(u32 i) { return kFighters + kStride * i; }
  // Object i zeroed and linked into team list `team`.
  u32 add(u32 i, u32 team) {
    call(symbols::sym_battle_add, {fighter(i), team});
    return fighter(i);
  }
  u32 load(u32 address) { return guest_.runtime().memory.load32(address); }
  int32_t sload(u32 address) { return static_cast<int32_t>(load(address)); }
  float real(u32 address) { return std::bit_cast<float>(load(address)); }
  void store(u32 address, u32 word) { guest_.runtime().memory.store32(address, word); }
  void storef(u32 address, float value) { store(address, bits(value)); }
  u32 battle(u32 offset) { return symbols::sym_GameBattle + offset; }
  GuestCall& guest() { return guest_; }

 private:
  GuestCall guest_;
};

}  // namespace battle_test
