/*
 * Supplies the rules a timed effect object goes by: whether it ends, holds or is hidden, how far
 * its time advances, and how it fades and draws. Owner state, battle flags and the global pause
 * decide the first three. EftObjTimeStep gives the 1/256-frame step that EftObjLifeRun takes off
 * its counters while the state goes from 0 (delay) through 1 (running), 239 (asked to end) and 240
 * (fading) to 241 (gone). EftObjLifeSignal changes the same state between steps. EftObjEndCheck
 * and EftObjStatusEnd write to the caller's flags, so each request is answered once.
 */
#include "effects/objects/eft_object.h"

#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/sys_work.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/common/eft_screen.h"
#include "effects/particles/eft_owner_rules.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_visible.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "render3d/image/img_texture.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/gu.h"
#include "sdk/math.h"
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
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241, kFrame = 256;
constexpr float kShortest = 0.001f, kUnitsPerDegree = 182.04445f;

bool runs_on(const FighterObject* owner) { return (owner->status[kRunWord] & kOwnerRunsOn) != 0; }

// Rules 2 to 4 of the hiding rules, which the holding rules share.
bool battle_rules(const FighterObject* owner, uint32_t flags) {
  const uint32_t battle = EftBattleFlags();
  // Without the hold bit, a battle hold stops the object unless its owner runs on. With the bit,
  // the hold counts only while an owner that does not run on is in hit stop, so an object without
  // an owner passes.
  if ((flags & kEftObjHoldWithOwner) == 0) {
    if ((battle & kBattleHold) != 0 && (owner == nullptr || !runs_on(owner))) return true;
  } else if (owner != nullptr && (battle & kBattleHold) != 0 && owner->hit_stop != 0 && !runs_on(owner)) {
    return true;
  }
  if ((flags & kEftObjRunsInPause) == 0 && (battle & kBattleEffectsOff) != 0) return true;
  // With effects off, only objects carrying kEftObjRunsInPause get this far; this bit withdraws
  // that exemption while the owner's action holds.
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
    // The lowest set bit wins: 0x18 gives mode 2 from bit 0x8, and 0x10 is not looked at.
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

int EftObjBattleHidden(const FighterObject* owner, uint32_t flags) { return battle_rules(owner, flags) ? 1 : 0; }

int EftObjPaused(const FighterObject* owner, uint32_t flags) {
  if (GamePause.value != 0) return 1;
  // An object that stops with its owner ignores hit stop elsewhere in the battle. Without an owner
  // it falls through to the battle-wide test, even with the bit set.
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
  // Only the end-now request above reaches a fading object; fade requests arriving in these states
  // keep their bits.
  if (state == 240 || state == 241) return kEftEndAlready;
  // An object still in its delay has shown nothing to fade, so it ends at once.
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

float EftObjRate(const FighterObject* owner, uint32_t flags) {
  return (flags & kEftObjOwnerTime) == 0 || owner == nullptr ? 1.0f : BtlMotionRate(owner);
}

int32_t EftObjTimeStep(const FighterObject* owner, uint32_t flags) {
  const float rate = EftObjRate(owner, flags);
  // A rate of 0.5 gives 128. A tiny rate can truncate to 0, which is still a step; -1 must be
  // caught before EftObjLifeRun, where it would lengthen the counters.
  return rate == 0.0f ? -1 : static_cast<int32_t>(rate * 256.0f);
}

ModelInstance* EftObjOwnerModel(const FighterObject* owner) {
  return owner != nullptr ? reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(owner->model)) : nullptr;
}

int32_t EftObjOwnerAction(const FighterObject* owner) { return owner != nullptr ? owner->action : -1; }

int EftObjLifeRun(EftObjLife* l, int32_t step, float rate, void (*move)(void*, float), void* work) {
  if (l->state == 0) {
    l->delay -= step;
    // A delay of 256 with a step of 256 reaches 0 and starts running in this same call; any
    // overshoot is dropped, not taken off the life.
    if (l->delay > 0) return 0;
    l->state = kRunning;
  }
  if (l->state == kRunning) {
    if (move != nullptr) move(work, rate);
    const int32_t fade_in_frames = l->fade_in / kFrame;
    l->strength = 1.0f;
    if (l->fade_in > 0) {
      // The ramp counts calls, not scaled time: a fade_in of 1024 gives 0, 0.25, 0.5, 0.75, then
      // 1. A fade_in below 256 makes the divisor 0, and the first 0/0 fails the comparison below,
      // giving full strength.
      const float part = static_cast<float>(l->frames) / static_cast<float>(fade_in_frames);
      l->strength = part < 1.0f ? part : 1.0f;
    }
    // A life of 0 still gets one running step, while a negative life is left alone and runs until
    // something else ends it.
    if (l->life >= 0) {
      l->life -= step;
      if (l->life <= 0) l->state = kAskedToEnd;
    }
    ++l->frames;
    // When the life has just run out, control falls through so that the fade starts in this call.
    if (l->state == kRunning) return 0;
  }
  if (l->state == kAskedToEnd) {
    l->state = kFading;
    // The life field becomes the fade timer from here on, so the remaining life is lost.
    l->life = l->fade_out;
    l->kill_code = 0;
  }
  if (l->state == kFading) {
    if (move != nullptr) move(work, rate);
    const int32_t length = l->fade_out / kFrame;
    // With a fade_out of 1024 and steps of 256 the strength goes 1, 0.75, 0.5, 0.25, 0, and the
    // fifth call reports the object gone. A fade_out under one frame has length 0 and shows
    // strength 0.
    l->strength = length > 0 ? static_cast<float>(l->life / kFrame) / static_cast<float>(length) : 0.0f;
    l->life -= step;
    if (l->life >= 0) return 0;
    l->state = kGone;
  }
  return l->state == kGone ? 1 : 0;
}

void EftObjLifeSignal(EftObjLife* l) {
  const int32_t new_life = static_cast<int32_t>(GameSysWork.task_message.code);
  if (new_life != 0) {
    l->life = new_life;
    if (l->state == kFading) l->state = kRunning;
  } else if (l->state == kRunning) {
    l->state = kAskedToEnd;
  } else if (l->state == 0) {
    // Skips the fade because nothing has been shown yet; the next EftObjLifeRun call then returns
    // 1 without moving the object.
    l->state = kGone;
  }
}

void EftObjFacing(SdkMat4* out) {
  ViewCamera* view = ViewGetCurrent();
  sdk_mat4_identity(out);
  if (view == nullptr) return;
  const SdkMat4* m = ViewMatrix(view);
  out->rows[0] = {-m->rows[0].x, -m->rows[0].y, -m->rows[0].z, 0.0f};
  out->rows[1] = {m->rows[1].x, m->rows[1].y, m->rows[1].z, 0.0f};
  out->rows[2] = {m->rows[2].x, m->rows[2].y, m->rows[2].z, 0.0f};
}

SdkVec3 EftObjSpline(const SdkVec3* p0, const SdkVec3* p1, const SdkVec3* p2, float u) {
  // The weights sum to 1 for every u. At u = 0 the point is midway between p0 and p1, at u = 1
  // midway between p1 and p2, so successive spans sharing two points meet without a gap.
  const float a = (1.0f - u) * (1.0f - u) / 2.0f, b = (1.0f - u) * u + 0.5f, c = u * u / 2.0f;
  return {p0->x * a + p1->x * b + p2->x * c, p0->y * a + p1->y * b + p2->y * c, p0->z * a + p1->z * b + p2->z * c};
}

void EftObjColourChannels(uint32_t colour, float* out) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<float>((colour >> (8 * k)) & 0xFF);
}

uint32_t EftObjRibbonColour(const float* running, float strength, int sheen, const SdkVec3* p) {
  uint32_t c[4];
  // Channels must lie within 0 to 255: without sheen nothing clamps them, and a larger value would
  // spill into the next byte when packed.
  for (int k = 0; k < 4; ++k) c[k] = static_cast<uint32_t>(running[k]);
  if (sheen == 0) {
    c[3] = static_cast<uint32_t>(running[3] * strength);
  } else {
    ViewCamera* view = ViewGetCurrent();
    SdkVec3 d = {1.0f, 0.0f, 0.0f};
    const SdkVec3 to = view != nullptr ? SdkVec3{p->x - view->eye.x, p->y - view->eye.y, p->z - view->eye.z} : d;
    // A point almost at the eye has no usable direction, so d keeps its default X axis.
    if (sdk_vec3_length(&to) >= kShortest) sdk_vec3_normalize(&d, &to);
    const int32_t angle = static_cast<int32_t>((d.x * 360.0f + d.z * 360.0f) * kUnitsPerDegree);
    // For values up to 255 the exclusive-or equals 255 minus the value. A d.x + d.z of 0.25 is a
    // quarter turn, sine 1, and raises nothing; a sum of 0 raises by 255 and turns every channel
    // full.
    const uint32_t raise = 255u ^ static_cast<uint32_t>(fabsf(MathSin16(angle)) * 255.0f);
    for (uint32_t& v : c) v = v + raise > 255 ? 255 : v + raise;
  }
  return c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24;
}

SdkVec3 EftObjPoint(const SdkMat4* m, const SdkVec3* p) {
  const SdkVec4* r = m->rows;
  return {p->x * r[0].x + p->y * r[1].x + p->z * r[2].x + r[3].x, p->x * r[0].y + p->y * r[1].y + p->z * r[2].y + r[3].y,
          p->x * r[0].z + p->y * r[1].z + p->z * r[2].z + r[3].z};
}

const ImgTexture* const* EftObjTextureRef(const FighterObject* owner, const uint32_t* ref) {
  int32_t set = static_cast<int32_t>(ref[0]);
  if (set < 0) set = ChrOwnerId(owner);
  const TexDictItem* item = EftResTexEntry(set, ref[1], static_cast<int32_t>(ref[2]));
  // Hands out the address of the entry's texture field, not its value, so a bind reads whatever
  // the field holds then. The entry must outlive the pointer.
  return item != nullptr ? &item->texture : nullptr;
}

EftObjLook EftObjBindLook(int screen, int image, const ImgTexture* const* texture) {
  if (screen != 0) {
    EftBindScreenTexture();
    return kEftLookScreen;
  }
  // The flat look leaves texturing as it was, so it relies on the states having been cleared, as
  // EftObjBeginDraw does.
  if (image == 0) return kEftLookFlat;
  EftObjBindImage(texture);
  return kEftLookImage;
}

void EftObjBindImage(const ImgTexture* const* texture) {
  gu_enable(GU_TEXTURE_2D);
  ImgBindTexture(texture != nullptr ? *texture : nullptr);
}

void* EftObjCreate(int list, int (*handler)(void*, uint32_t), int pool, uint32_t bytes) {
  ItemPool* records = GameEffects.pools[pool];
  if (records == nullptr) return nullptr;
  void* work = TaskCreatePooled(list, handler, records);
  // Clearing puts a new object in state 0 with null pointers; bytes must not exceed the pool's
  // record size.
  if (work != nullptr) memset(work, 0, bytes);
  return work;
}

void EftObjDrawRepeated(int primitive, uint32_t vertex_type, int count, const void* vertices, int32_t repeat) {
  for (int32_t n = 0; n < repeat && gu_list()->overflow == 0; ++n) {
    gu_draw_array(primitive, vertex_type, count, nullptr, vertices);
  }
}

void EftObjBeginDraw(uint32_t flags) {
  // Must come before the two mode calls, since clearing afterwards would switch off the states
  // they enable.
  gu_set_enabled_states(0);
  EftObjDepthMode(flags);
  EftObjBlendMode(flags);
}

}  // extern "C"
