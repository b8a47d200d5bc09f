/*
 * Advances GamePause, the shared pause state, by one step from one pad and returns the resulting
 * pause value. BtlPauseStep() may first rebuild the summary pad; BtlPauseLogic() then passes its
 * gates in order: disabling, countdown, wireless mode, callback. If none of them answers, a
 * non-zero toggle leads to paused() and a zero one to running().
 */
#include "battle/battle_pause.h"

#include "battle/battle_state.h"
#include "battle/battle_stats.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_requests.h"
#include "sound/sound_manager.h"

namespace {

constexpr uint32_t kMergePads = 0x2;
constexpr uint32_t kPauseAllowed = 0x10;
constexpr uint32_t kTrainingMenuPause = 0x08000000;
constexpr uint32_t kStart = 0x8, kSelect = 0x1;
constexpr uint32_t kHeldSilentPause = 0x80000000u, kHeldPause = 0x40000000u;
constexpr int32_t kPauseSound = 6;
constexpr int32_t kModeWireless = 7, kModeTraining = 8;
constexpr int32_t kBroadcastPauseMode = 2;
constexpr uint32_t kPauseRequestCode = 5;
constexpr uint32_t kPauseMessage = 0x4000;

void merge_human_pads() {
  PadRecord& merged = GamePads.summary;
  // Bits are ORed in below, so those of the previous call must go first; a pad met twice adds
  // nothing.
  merged.buttons = merged.pressed = merged.released = merged.repeat = 0;
  merged.word_58 = 0;
  const int32_t players = (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 ? 4 : 2;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      const FighterObject* f = node->object;
      // Players 2 and 3 count just with the four-player flag, and fighters with a non-zero
      // cpu_state are passed over.
      if (f == nullptr || f->player < 0 || f->player >= players || f->cpu_state != 0) continue;
      if (f->pad_index < 0 || f->pad_index >= kPadRecords) continue;
      const PadRecord& pad = GamePads.records[f->pad_index];
      merged.buttons |= pad.buttons;
      merged.pressed |= pad.pressed;
      merged.released |= pad.released;
      merged.repeat |= pad.repeat;
    }
  }
}

int32_t paused(PauseState& p, const PadRecord& pad) {
  // A negative toggle is the resume delay counting up and still reports paused: from -2, two calls
  // bring it to 0 and the third goes to running().
  if (p.toggle < 0) {
    ++p.toggle;
    p.value = kPauseValuePaused;
    return p.value;
  }
  p.disable = 0;
  if (p.lock == 0 && (pad.pressed & kStart) != 0 && (GameBattle.battle_flags & kPauseAllowed) != 0) {
    // Hands back the value running() kept from its PadRemapBits(1) call.
    PadRemapBits(static_cast<uint32_t>(p.remap_value));
    p.toggle = kPauseResumeDelay;
    p.value = kPauseValuePaused;
    GdBgmFlagsSet();
    GameBattle.battle_flags &= ~kTrainingMenuPause;
  } else {
    p.value = p.toggle;
  }
  return p.value;
}

int32_t running(PauseState& p, const PadRecord& pad) {
  const bool allowed = (GameBattle.battle_flags & kPauseAllowed) != 0;
  const bool select = GameBattle.game_mode == kModeTraining && (pad.pressed & kSelect) != 0;
  // START and SELECT count when newly pressed, the two high bits for as long as they are held.
  const bool asked = (pad.pressed & kStart) != 0 || (pad.buttons & (kHeldSilentPause | kHeldPause)) != 0 || select;
  if (allowed && asked) {
    if ((pad.buttons & kHeldSilentPause) == 0) SndPlay(kPauseSound);
    GdBgmFlagsClear();
    p.toggle = kPauseValuePaused;
    p.disable = 0;
    p.remap_value = static_cast<int32_t>(PadRemapBits(1));
    if (select) GameBattle.battle_flags |= kTrainingMenuPause;
    if (p.mode == kBroadcastPauseMode) {
      // TaskBroadcast() is passed the message kind alone, so code and value must be in place
      // before it.
      GameSysWork.task_message.code = kPauseRequestCode;
      GameSysWork.task_message.value = static_cast<uint32_t>(BtlFirstStartPad());
      TaskBroadcast(kPauseMessage);
    }
  }
  // Unless a pause has just begun, toggle is 0 here and the value is that of disable; on a new
  // pause disable is 0 and the value is the paused one.
  p.value = static_cast<int16_t>(p.toggle ^ p.disable);
  return p.value;
}

}  // namespace

extern "C" {

int32_t BtlPauseStep(void) {
  if ((GameBattle.round_flags & kMergePads) != 0) merge_human_pads();
  return BtlPauseLogic(&GamePads.summary);
}

int32_t BtlPauseLogic(const PadRecord* pad) {
  PauseState& p = GamePause;
  if (p.disable < 0) {
    p.value = 0;
    return 0;
  }
  if (p.countdown != 0) {
    // From a countdown of 3, two calls report toggle, and the third clears both toggle and value.
    --p.countdown;
    p.value = p.toggle;
    if (p.countdown <= 0) p.value = p.toggle = 0;
    return p.value;
  }
  if (GameBattle.game_mode == kModeWireless) return 0;
  if (p.callback != 0) {
    auto callback = reinterpret_cast<PauseCallback>(p.callback);
    return callback(reinterpret_cast<void*>(p.argument), pad, 0, 0, 0);
  }
  return p.toggle != 0 ? paused(p, *pad) : running(p, *pad);
}

}  // extern "C"
