// The round's clock: the tick counters, the time left and the time-out.
#include "battle/attach/attach_slot_timers.h"
#include "battle/battle_state.h"
#include "battle/camera_event.h"
#include "battle/pair_event.h"
#include "battle/mode3_tournament.h"
#include "battle/round_result.h"
#include "fighters/chr_for_each.h"
#include "render3d/view/fog_state.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kCameraEventFlag = 0x400;
constexpr int32_t kFogFadeFrames = 20;
constexpr int32_t kMaxTime = 9999999;
constexpr uint32_t kTimeOutBlockers = 0x3008000;
constexpr int32_t kTick = 0;

bool pair_event_busy() {
  const PairEventState& e = GameEventBlock.event;
  return e.kind != 0 || e.pending_kind != 0;
}

// The clock runs down outside camera events and while the rule does not hold it; at 0 the
// time-out waits until hit-stop, events and the blocking states are over.
void run_clock(bool event) {
  BattleState& b = GameBattle;
  if (b.time_limit < 0) return;
  if (!event && ProgMode3Query(0) == 0) {
    const int32_t left = b.time_limit - 1;
    b.time_limit = left < 0 ? 0 : (left > kMaxTime ? kMaxTime : left);
  }
  if (b.time_limit >= 1) return;
  if (BtlAnyHitStop() == 0 && !event && ChrCountTeamFlags(-1, kChrWord532, kTimeOutBlockers) == 0 &&
      !pair_event_busy()) {
    b.round_flags |= kRoundTimeOut;
  }
}

}  // namespace

extern "C" {

void BtlCameraEventEnd(void) {
  BattleState& b = GameBattle;
  if (!BtlCameraEventRunning()) b.round_flags &= ~kCameraEventFlag;
  const auto* owner = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(b.fog_owner));
  if (owner != nullptr && owner->action != b.fog_action) {
    FogApply(kFogFadeFrames);
    b.fog_owner = 0;
  }
}

int32_t BtlRoundTick(int32_t k) {
  BtlCameraEventEnd();
  if (k != kTick) return 0;
  const bool event = BtlCameraEventRunning();
  if (!event) {
    for (ScoreRecord& score : GameBattle.scores) ++score.time;
  }
  AttachTickSlots();
  run_clock(event);
  ++GameBattle.round_ticks;
  return BtlCheckRoundEnd();
}

}  // extern "C"
