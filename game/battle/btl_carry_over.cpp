/*
 * Moves damage and gauge between fighters and their players' score records, and resets the
 * fighters' counters. What is stored depends on the game mode, and only survival sub-modes 1 and 2
 * read it back here, so a restore in them relies on an earlier store.
 */
#include "battle/btl_carry_over.h"

#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kCompanion = 0x8;
constexpr int32_t kModeTournament = 3, kModeSurvival = 5, kModeRoyale = 6;
constexpr float kFullGauge = 1.0f;
// Eleven 32-bit words from byte 11264 of the fighter object; a change to the object's layout
// before or inside that range has to be matched here.
constexpr uint32_t kCountersStart = 11264, kCountersBytes = 11 * 4;
enum : int32_t { kStore = 0, kClear = 1, kRestore = 2 };

// Score record words +16 (damage) and +20 (gauge, a float) of the fighter's player.
ScoreRecord* record_of(const FighterObject* f) {
  if (f->player < 0 || f->player >= kScoreRecords) return nullptr;
  return &GameBattle.scores[f->player];
}

int32_t& carried_damage(ScoreRecord& r) { return r.words[1]; }
int32_t& carried_gauge(ScoreRecord& r) { return r.words[2]; }
// The record's words are integers, so the gauge is kept as its bit pattern: 1.0 is stored as
// 0x3F800000, not as 1.
int32_t gauge_bits(float g) { return __builtin_bit_cast(int32_t, g); }

bool own_side_fighter(const FighterObject* f) { return f->team == 0 && (f->state_flags & kCompanion) == 0; }

void store(FighterObject* f, ScoreRecord& r) {
  if (GameBattle.game_mode == kModeTournament) {
    const bool own = f->team == 0;
    // Team 0 keeps its damage and gets an empty gauge; other teams get no damage and a full gauge.
    carried_damage(r) = own ? f->damage : 0;
    carried_gauge(r) = own ? 0 : gauge_bits(kFullGauge);
  } else if (GameBattle.game_mode == kModeSurvival && own_side_fighter(f)) {
    carried_damage(r) = f->damage < 0 ? 0 : f->damage;
    carried_gauge(r) = 0;
  }
}

void clear_counters(FighterObject* f) {
  memset(reinterpret_cast<uint8_t*>(f) + kCountersStart, 0, kCountersBytes);
  if (GameBattle.game_mode == kModeRoyale) GameBattle.scores[0].time = 0;
}

void restore(FighterObject* f, ScoreRecord* r) {
  const int32_t sub = GameBattle.game_sub_mode;
  if (r != nullptr && GameBattle.game_mode == kModeSurvival && (sub == 1 || sub == 2) && own_side_fighter(f)) {
    f->damage = carried_damage(*r);
    f->gauge = __builtin_bit_cast(float, carried_gauge(*r));
  }
  // Runs even when nothing was read back, including for a fighter without a score record.
  clear_counters(f);
}

}  // namespace

extern "C" {

void BtlCarryOver(FighterObject* fighter, int32_t k) {
  if (fighter == nullptr) return;
  ScoreRecord* r = record_of(fighter);
  if (k == kStore) {
    if (r != nullptr) store(fighter, *r);
  } else if (k == kClear) {
    clear_counters(fighter);
  } else if (k == kRestore) {
    restore(fighter, r);
  }
}

void BtlCarryOverAll(int32_t k) {
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      BtlCarryOver(node->object, k);
    }
  }
}

}  // extern "C"
