#include "effects/objects/eft_object.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/particles/eft_owner_rules.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_visible.h"
#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kBattleHold = 0x800000;      // rule flag: a battle-wide hold
constexpr uint32_t kBattleEffectsOff = 0x400;   // rule flag: effects without their flag stop
constexpr uint32_t kNoEffectsDrawn = 0x20000000;
constexpr uint32_t kOwnerRunsOn = 0x1000000;      // status word 9
constexpr uint32_t kOwnerKeepsEffects = 0x1000000;  // action-flag word
constexpr uint32_t kOwnerInAction = 0x2000;         // action-flag word
constexpr uint32_t kOwnerActionHold = 0x2000000;    // action-flag word
constexpr uint32_t kTeamStopFlag = 0x8000000;
constexpr int kActionFlags = 1, kRunWord = 9;

bool runs_on(const FighterObject* owner) { return (owner->status[kRunWord] & kOwnerRunsOn) != 0; }

// Rules 2 to 4 of the hiding rules, which the holding rules share.
bool battle_rules(const FighterObject* owner, uint32_t flags) {
  const uint32_t battle = EftBattleFlags();
  if ((flags & kEftObjHoldWithOwner) == 0) {
    if ((battle & kBattleHold) != 0 && (owner == nullptr || !runs_on(owner))) return true;
  } else if (owner != nullptr && (battle & kBattleHold) != 0 && owner->hit_stop != 0 && !runs_on(owner)) {
    return true;
  }
  if ((flags & kEftObjRunsInPause) == 0 && (battle & kBattleEffectsOff) != 0) return true;
  return (flags & kEftObjPauseOnOwnerAction) != 0 && (battle & kBattleEffectsOff) != 0 && owner != nullptr &&
         (owner->status[kActionFlags] & kOwnerActionHold) != 0;
}

}  // namespace

extern "C" {

void EftObjDepthMode(uint32_t flags) {
  constexpr int32_t kModes[4] = {0, 3, 2, 1};  // by bits 0x1 | 0x2
  RendSetDepthMode(kModes[flags & (kEftObjDepthTest | kEftObjDepthWrite)]);
}

int EftObjBlendMode(uint32_t flags) {
  int mode = 0;
  for (int i = 0; i < 4 && mode == 0; ++i) {
    if ((flags & (0x4u << i)) != 0) mode = i + 1;
  }
  RendSetBlendMode(mode);
  return mode;
}

int EftObjPassOk(uint32_t) { return 1; }

int EftObjHidden(const FighterObject* owner, uint32_t flags) {
  if ((flags & kEftObjShownWithOwnerHidden) == 0 && owner != nullptr && ChrIsVisible(owner) == 0) return 1;
  return battle_rules(owner, flags) ? 1 : 0;
}

int EftObjPaused(const FighterObject* owner, uint32_t flags) {
  if (GamePause.value != 0) return 1;
  if ((flags & kEftObjOwnerStops) != 0 && owner != nullptr) {
    if (owner->stop_counter > 0 || owner->hit_stop > 0) return 1;
  } else if ((flags & kEftObjRunsInHitStop) == 0 && BtlAnyHitStop() != 0) {
    return 1;
  }
  return battle_rules(owner, flags) ? 1 : 0;
}

int EftObjEndCheck(const FighterObject* owner, uint32_t* flags, int32_t state) {
  if ((*flags & kEftObjAskEnd) != 0) {
    *flags &= ~kEftObjAskEnd;
    return kEftEndNow;
  }
  if (state == 240 || state == 241) return kEftEndAlready;
  const int ask = state == 0 ? kEftEndNow : kEftEndFade;
  if ((*flags & kEftObjEndWithOwner) != 0 && owner != nullptr &&
      (owner->status[kActionFlags] & (kOwnerKeepsEffects | kOwnerInAction)) == 0) {
    *flags &= ~kEftObjEndWithOwner;
    return ask;
  }
  if ((*flags & kEftObjAskFade) != 0) {
    *flags &= ~kEftObjAskFade;
    return ask;
  }
  return kEftEndNone;
}

int EftObjStatusEnd(uint32_t* flags, uint32_t bit) {
  if ((*flags & bit) == 0 || (EftBattleFlags() & kBattleEffectsOff) == 0) return 0;
  if (ChrCountTeamFlags(-1, kChrWord560, kTeamStopFlag) == 0) return 0;
  *flags &= ~bit;
  return 1;
}

int EftObjKillMatches(int32_t kill_id, int32_t kill_code) {
  return static_cast<int32_t>(GameSysWork.kill_target) == kill_id &&
         static_cast<int32_t>(GameSysWork.kill_code) == kill_code;
}

int EftObjDrawHidden(const FighterObject* owner, uint32_t flags) {
  return (EftBattleFlags() & kNoEffectsDrawn) != 0 || EftObjHidden(owner, flags) != 0;
}

int32_t EftObjTimeStep(const FighterObject* owner, uint32_t flags) {
  if ((flags & kEftObjOwnerTime) == 0 || owner == nullptr) return 256;
  const float rate = BtlMotionRate(owner);
  return rate == 0.0f ? -1 : static_cast<int32_t>(rate * 256.0f);
}

int32_t EftObjOwnerAction(const FighterObject* owner) { return owner != nullptr ? owner->action : -1; }

void* EftObjCreate(int list, int (*handler)(void*, uint32_t), int pool, uint32_t bytes) {
  ItemPool* records = GameEffects.pools[pool];
  if (records == nullptr) return nullptr;
  void* work = TaskCreatePooled(list, handler, records);
  if (work != nullptr) memset(work, 0, bytes);
  return work;
}

void EftObjBeginDraw(uint32_t flags) {
  gu_set_enabled_states(0);
  EftObjDepthMode(flags);
  EftObjBlendMode(flags);
}

}  // extern "C"
