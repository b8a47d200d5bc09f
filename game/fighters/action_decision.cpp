// When the decision waiting in a fighter's ring may be taken, and when the running attack may
// be cut short.
#include "battle/btl_vitals.h"
#include "battle/pair_event.h"
#include "fighters/action_programs.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kDecisionsHeld = 0x40000;  // +552

// A zero mask, a negative stance or a kind of -1 means that condition is not set and is skipped,
// so a freshly reset block passes for a gauge of 0 or more.
bool conditions_hold(FighterObject* f, const ActionConditionBlock& c) {
  const uint32_t s540 = f->status[kFighterStatus540];
  if (c.any_540 != 0 && (s540 & c.any_540) == 0) return false;
  if (c.none_540 != 0 && (s540 & c.none_540) != 0) return false;
  const float gauge = BtlGetGauge(f);
  // The waiver lifts the first gauge limit alone. With gauge_waivable 2.0, gauge_minimum 1.0 and a
  // gauge of 1.5, a waived fighter passes and an unwaived one fails; at 0.5 both fail.
  const bool waived = (f->status[kFighterStatus560] & (0x8000 | 0x10000)) != 0;
  if (!waived && gauge < c.gauge_waivable) return false;
  if (gauge < c.gauge_minimum) return false;
  if (c.stance >= 0 && f->stance != c.stance) return false;
  for (int32_t kind : c.held_kinds) {
    if (kind != -1 && ChrStatusFind(f, kind) == nullptr) return false;
  }
  for (int32_t kind : c.absent_kinds) {
    if (kind != -1 && ChrStatusFind(f, kind) != nullptr) return false;
  }
  return true;
}

bool rush_event() {
  const int32_t kind = BtlPairEvent()->kind;
  return kind == 1 || kind == 2 || kind == 8;
}

}  // namespace

extern "C" {

int32_t ChrDecisionReady(FighterObject* fighter) {
  if (fighter == nullptr || (fighter->status[kFighterStatus552] & kDecisionsHeld) != 0) return 0;
  // Equal low bits of the two indices mean an empty ring, so no decision is waiting.
  if ((fighter->decision_read & 1) == (fighter->decision_write & 1)) return 0;
  if ((fighter->attack_set.state & (kHitSetOpen | kHitSetEnded)) == 0) return 0;
  const ActionDecision& d = fighter->decisions[fighter->decision_read & 1];
  const float elapsed = fighter->attack_set.open_time;
  // The window includes its opening and excludes its close: with 10 and 20, a time of 10.0 passes
  // and 20.0 fails. A close of -1 leaves it open-ended.
  if (d.window_close != -1 && !(elapsed < static_cast<float>(d.window_close))) return 0;
  if (elapsed < static_cast<float>(d.window_open)) return 0;
  if (rush_event()) return 0;
  return conditions_hold(fighter, d.conditions) ? 1 : 0;
}

int32_t ChrInCancelWindow(const FighterObject* fighter) {
  if (fighter == nullptr || (fighter->status[kFighterStatus552] & kDecisionsHeld) != 0) return 0;
  // Stricter than ChrDecisionReady, which refuses kinds 1, 2 and 8: here a pair event of a nonzero
  // kind refuses.
  if (BtlPairEvent()->kind != 0) return 0;
  const ActionDecision& d = fighter->decisions[fighter->decision_read & 1];
  if (fighter->attack_set.open_time < static_cast<float>(d.window_open)) return 0;
  if (fighter->attack_set.active_time > 0.0f) return 0;
  if ((fighter->status[kFighterStatus532] & 0x8) != 0 || (fighter->status[kFighterStatus540] & 0x4) != 0) return 0;
  const int32_t action = fighter->action;
  return action != 54 && action != 176 && action != 177 ? 1 : 0;
}

}  // extern "C"
