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
// Fighter object offsets the tests read or set up.
constexpr u32 kAttachFlags = 24, kSideRecord = 92, kLanded = 572, kVitalsFlags = 604, kStance = 614,
              kGuardMeter = 664, kBoostActive = 680, kBoostTimer = 712, kPower = 720, kGuardMode = 1244,
              kCounterMode = 1256, kPosition = 1280, kRoot = 1292, kFacing = 1328, kSpeedX = 1340, kGravity = 1352,
              kSlide = 1372, kForwardChange = 1376, kCarried = 1400, kFrames = 1416, kRequested = 1524,
              kTimeStep = 1648, kMotionFrame = 1652, kActionTime = 1660, kSet = 3268, kLaunchAngle = 3268 + 240,
              kBodyMatrix = 5648, kComboScaleA = 6996, kGaugeRate = 7000, kHeldInput = 7032, kCpuState = 11116,
              kComboHits = 11128, kLastDamage = 11148, kHitsTaken = 11152, kJuggles = 11160, kReactionCount = 11164,
              kLockFrames = 11204, kGuardStun = 11208, kRevivalTimer = 11216, kRecoveryLock = 11224,
              kEventLock = 11232, kProtectedB = 11260, kRoundsWon = 11312, kOwner = 11356, kHitLink = 11376,
              kHolder = 11388, kNetSynced = 11401, kNetAction = 11404, kUsage = 11638, kTimedFlags = 11648,
              kStatMods = 11684;
// Attack set offsets: a fighter's set at kSet, a shot's at its own, and the hit record made of one.
constexpr u32 kSetState = 0, kFlagsA = 36, kFlagsB = 40, kStrength = 48, kHeight = 52, kLevel = 56, kGround = 60,
              kCounterKind = 64, kAir = 68, kValue = 72, kDecay = 76, kComboScale = 80, kAttackerGain = 96,
              kAttackerRate = 100, kGuardPush = 128, kLaunch = 156, kHitStopFrames = 164, kTrajectory = 188,
              kAngle = 240;
// Battle record offsets (BattleGuest::battle) and bits of its flag words.
constexpr u32 kBattleFlags = 0, kSideFlags = 4, kMode = 12, kSubMode = 16, kScene = 20, kRoundFlags = 32,
              kRoundsToWin = 60, kWord64 = 64, kTimeLeft = 68, kIndex = 96, kRoundTicks = 120, kSides = 132,
              kScores = 276;
constexpr u32 kFourPlayers = 0x80000000u;  // in the battle flags
constexpr u32 kTimeOut = 0x20000;          // in the round flags
// Player entry offsets, and a mode-3 entry's size.
constexpr u32 kEntryBytes = 440, kEntryCharacter = 8, kEntryCostume = 12, kEntryFlags = 16, kEntryTournament = 436,
              kMode3EntryBytes = 32;
// Reaction kind bits of a hit.
constexpr u32 kKind2 = 0x800, kKind3 = 0x1000, kKind4 = 0x2000, kKind5 = 0x4000, kKind6 = 0x8000, kKind7 = 0x10000,
              kKind8 = 0x20000, kKind9 = 0x40000, kKind10 = 0x80000;
constexpr u32 kNotDrawn = 0x40000;  // in a fighter's draw flags
// Hit context offsets.
constexpr u32 kCtxLevel = 24, kCtxWord = 28, kCtxCounter = 60;
// The pair event record's clash words.
constexpr u32 kClashInput = 348, kClashBalance = 352, kClashTicks = 356;
constexpr u32 kOptionRates = 0x1A9C;  // the options record's damage and gauge rates
constexpr u32 kCamMode = 8;           // in the battle camera
constexpr u32 kEvent = 4;             // the event block's event state
constexpr u32 kSeed = 16;             // GameMath's random seed word

inline u32 entry(u32 p, u32 offset) { return symbols::sym_GamePlayerEntries + kEntryBytes * p + offset; }
inline u32 side(u32 s, u32 offset) { return symbols::sym_GameBattle + kSides + 64 * s + offset; }
// A value times a factor in float, truncated as the guest does.
inline int32_t times(int32_t v, float f) { return static_cast<int32_t>(static_cast<float>(v) * f); }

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
