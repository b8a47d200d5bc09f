/*
 * Keeps an attacker's running combo totals and announces them. Hits and damage are first stored on
 * the fighter itself, then summed with its partner and companions into local totals. Those sums
 * feed the best combo and the notice and are not written back.
 */
#include "battle/hits/combo_hits.h"

#include "battle/battle_state.h"
#include "battle/hits/record_side.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_slots.h"

namespace {

constexpr int32_t kComboNotice = 22, kRecordMode = 6, kBestTop = 100;
constexpr uint32_t kNoticeMessage = 0x4000;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

const FighterObject* object(uint32_t address) {
  return reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(address));
}

}  // namespace

extern "C" {

void BtlAddComboHits(FighterObject* a, int32_t hits, int32_t damage) {
  if (a == nullptr) return;
  // A companion's hits are credited to its owner; without an owner they stay on the companion.
  if ((a->state_flags & kFighterCompanion) != 0 && ChrGetOwner(a) != nullptr) a = ChrGetOwner(a);
  a->combo_hits = clamp(a->combo_hits + hits, 0, 999);
  a->second_combo_count = clamp(a->second_combo_count + hits, 0, 999);
  a->combo_damage_dealt = clamp(a->combo_damage_dealt + damage, 0, 99999);
  // Clearing and damage-only calls end here, so they change the counters without a notice.
  if (hits < 1) return;
  int32_t count = a->combo_hits, total = a->combo_damage_dealt;
  if (const FighterObject* partner = object(a->partner)) {
    count += partner->combo_hits;
    total += partner->combo_damage_dealt;
  }
  const uint32_t companions[] = {a->next_companion, a->last_companion};
  for (uint32_t companion : companions) {
    const FighterObject* c = object(companion);
    if (c == nullptr || (c->state_flags & kFighterCompanion) == 0) continue;
    count += c->combo_hits;
    total += c->combo_damage_dealt;
  }
  // Runs before the test below, so a single hit can still set a best combo of 1.
  if (GameBattle.game_mode == kRecordMode && BtlOnRecordSide(a) != 0)
    a->best_combo = clamp(a->best_combo > count ? a->best_combo : count, 0, kBestTop);
  if (count <= 1) return;
  int32_t* block = GameSysWork.msg_int;
  block[0] = kComboNotice;
  block[1] = a->player;
  block[2] = count;
  block[3] = total;
  TaskBroadcast(kNoticeMessage);
}

}  // extern "C"
