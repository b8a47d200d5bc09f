// The revival state and its end.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_play_voice.h"

namespace {

// A bit of the +564 status word; the query, the set and the clear below all work on this one bit.
constexpr uint32_t kRevival = 0x100000;
constexpr int32_t kRevivalEffect = 32, kRevivalVoice = 0x201B;
constexpr uint32_t kNoticeMessage = 0x4000, kRevivalEndNotice = 18;

}  // namespace

extern "C" {

int32_t ChrHasRevival(const FighterObject* f) { return f != nullptr && (f->status[kFighterStatus564] & kRevival) != 0 ? 1 : 0; }

int32_t ChrSetRevival(FighterObject* f) {
  if (f == nullptr) return 0;
  f->status[kFighterStatus564] |= kRevival;
  return 1;
}

int32_t ChrClearRevival(FighterObject* f) {
  if (f == nullptr) return 0;
  f->status[kFighterStatus564] &= ~kRevival;
  return 1;
}

int32_t ChrEndRevival(FighterObject* f) {
  if (f == nullptr) return 0;
  // Both locks are released before the mode test, so they end in mode 2 as well, where the
  // function then answers 0 and leaves the revival bit, the effect and the life alone.
  f->recovery_lock = f->event_locks[0] = 0;
  if (GameBattle.game_mode == 2) return 0;
  EftSpawnHitEffect(f, nullptr, nullptr, nullptr, nullptr, kRevivalEffect, -1, nullptr);
  GameSysWork.task_message.code = kRevivalEndNotice;
  GameSysWork.task_message.value = static_cast<uint32_t>(f->player);
  TaskBroadcast(kNoticeMessage);
  ChrClearRevival(f);
  // Queued as negative damage with integer division: a max_life of 1000 queues -333.
  BtlAddPendingDamage(f, -(f->max_life / 3));
  ChrPlayVoice(kRevivalVoice, f->player);
  return 1;
}

}  // extern "C"
