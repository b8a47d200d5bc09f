#pragma once
#include <cstdint>
#include <vector>

#include "cpu_model.h"
#include "fighters_guest.h"
#include "shared/fighter_object.h"

// The computer player's fixture: four fighters (slot and player n, team n % 2) on a fresh
// heap with the game's tables, their records copied in and out whole, the state's words by
// offset.
namespace fighters_test {

// Offsets in the computer player's state.
enum CpuWord : u32 {
  kCpuButtons = 36,
  kCpuStick = 52,
  kCpuSeqFrames = 124,
  kCpuPlanFlags = 148,
  kCpuStyle = 152,
  kCpuSeed = 156,
  kCpuHeld = 164,
  kCpuHeldFrames = 168,
  kCpuWait = 178,
  kCpuStep = 180,
  kCpuQueued = 184,
  kCpuDelay = 186,
  kCpuCurrent = 188,
  kCpuPrevious = 192,
  kCpuQueue = 196,
  kCpuLevel = 260,
  kCpuSubState = 272,
  kCpuModifiers = 280,
  kCpuFlags = 336,
  kCpuCounters = 350,
};

class CpuGuest {
 public:
  CpuGuest();
  u32 fighter(int i) const { return fighters_ + static_cast<u32>(i) * sizeof(FighterObject); }
  // A state for fighter i (controller kind 1 unless given), its address.
  u32 create(int i, int32_t controller = 1);
  u32 state(int i) { return g.load(fighter(i) + 11116); }
  FighterObject read(int i);
  void write(int i, const FighterObject& f);
  // Fighter i's status word at `offset` (528-568).
  void set_word(int i, u32 offset, u32 value) { g.store(fighter(i) + offset, value); }
  u32 word(int i, u32 offset) { return g.load(fighter(i) + offset); }
  void aim(int i, int target) { g.store(fighter(i) + 11372, fighter(target)); }
  u32 s(int i, u32 offset) { return g.load(state(i) + offset); }
  uint16_t s16(int i, u32 offset) { return static_cast<uint16_t>(g.load(state(i) + (offset & ~3u)) >> (8 * (offset & 2))); }
  uint8_t s8(int i, u32 offset) { return static_cast<uint8_t>(g.load(state(i) + (offset & ~3u)) >> (8 * (offset & 3))); }
  void set_s(int i, u32 offset, u32 value) { g.store(state(i) + offset, value); }
  void set_s16(int i, u32 offset, uint16_t value);
  void set_s8(int i, u32 offset, uint8_t value);
  u32 call(u32 function, std::initializer_list<u32> args) { return g.call(function, args); }
  std::vector<u32> out(size_t count);
  void link_team(int i) { g.call(symbols::sym_ChrTeamLink, {fighter(i), static_cast<u32>(i % 2)}); }
  u32 game_seed() { return g.load(symbols::sym_GameMath + 16); }
  void set_game_seed(u32 seed) { g.store(symbols::sym_GameMath + 16, seed); }

  FightersGuest g;

 private:
  u32 fighters_ = 0;
};

}  // namespace fighters_test

namespace fighters_test {

// Writes the entries at cpu_list and a kind-64 end after them; the list's address.
inline u32 write_candidates(FightersGuest& g, const std::vector<CpuCandidateSpec>& entries) {
  const u32 list = symbols::sym_cpu_list;
  for (size_t i = 0; i <= entries.size(); ++i) {
    const u32 e = list + static_cast<u32>(20 * i);
    const CpuCandidateSpec c = i < entries.size() ? entries[i] : CpuCandidateSpec{64};
    g.store(e, c.mask);
    g.store(e + 4, c.kind);
    g.store(e + 8, c.conditions);
    g.store(e + 12, static_cast<u32>(c.priority) << 8 | static_cast<u32>(static_cast<uint16_t>(c.delay)) << 16);
    g.store(e + 16, c.plan_flags | static_cast<u32>(c.plan_priority) << 16 | static_cast<u32>(c.plan_id) << 24);
  }
  return list;
}

}  // namespace fighters_test
