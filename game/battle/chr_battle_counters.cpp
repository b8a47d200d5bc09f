/*
 * Once per call, lowers a fighter's locks and timers by one and raises its voice frame count. A
 * running camera event freezes the countdowns, but the flag clearing and the voice count go on.
 * Some timers also wait on the fighter's own state or its opponent.
 */
#include "battle/chr_battle_counters.h"

#include "battle/attach/attach_triggers.h"
#include "core/base/math_utils.h"
#include "fighters/chr_status.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr int32_t kCounterTop = 999999, kVoiceFramesTop = 9999999;
constexpr uint32_t kProtectedTimedState = 0x20000000;
constexpr uint32_t kProtectedTrigger = 0x2002;

// A counter already at its floor stays there, and one above the top is cut to it.
void lower_to(int32_t& counter, int32_t floor) {
  const int32_t next = counter - 1;
  counter = next < floor ? floor : next > kCounterTop ? kCounterTop : next;
}

bool camera_event() {
  const BattleCamera* cam = BattleCameraCurrent();
  return cam != nullptr && CamIsEventActive(cam) != 0;
}

FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }

}  // namespace

extern "C" {

int32_t ChrTickBattleCounters(FighterObject* f) {
  if (f == nullptr) return 0;
  if (!camera_event()) {
    // Runs down to -1, one step further than the others, so 0 and -1 remain distinct values.
    lower_to(f->recovery_lock, -1);
    int32_t* const counters[] = {&f->command_lock, &f->gauge_mode_lock, &f->battle_timers[0], &f->battle_timers[1]};
    for (int32_t* c : counters) lower_to(*c, 0);
    FighterObject* opponent = object_at(f->target);
    // These two timers hold still during a protected state, without an opponent, or while the
    // trigger check answers nonzero.
    if (ChrTestTimedState(f, kProtectedTimedState, kChrAllTimedStates) == 0 && opponent != nullptr &&
        AttachTriggerCheck(f, opponent, nullptr, kProtectedTrigger, 0) == 0) {
      lower_to(f->action_timers[0], 0);
      lower_to(f->action_timers[1], 0);
    }
    if ((f->status[kFighterStatus532] & 0x100200) == 0) lower_to(f->guard_recovery, 0);
  }
  // Clears exactly the bits 0x180008, once none of the three 0x700000 state bits is left.
  if ((f->status[kFighterStatus532] & 0x700000) == 0) f->status[kFighterStatus556] &= 0xFFE7FFF7u;
  const int32_t next = f->voice_frames + 1;
  f->voice_frames = next < 0 ? 0 : next > kVoiceFramesTop ? kVoiceFramesTop : next;
  return f->voice_frames;
}

int32_t ChrTimerFrames(const FighterObject* fighter) {
  return fighter != nullptr ? frames_from_seconds(fighter->action_time) : 0;
}

}  // extern "C"
