// A set's configuration, its window's schedule and its tick.
#include "fighters/col_geometry.h"
#include "fighters/hit_set.h"
#include "fighters/hit_set_volumes.h"
#include "sdk/string.h"

using hitset::step;
using hitset::volume;

namespace {

// Takes a hit set from binding to volume storage through reset, schedule and opening to its end by
// time or by hit count. HitSetStartWindow begins a window and resets the set first, dropping
// volumes, owner and attack words, so these have to be given after it. From then on HitSetTick
// counts the delays down by the step read through the set's time_step address. The open bit in the
// state ties the rest together: opening and closing switch the active volumes, and a volume added
// later takes its testable state from that bit.
void init(HitVolumeSet* set, int32_t kind, int32_t owner_class, int32_t owner_id, const float* time_step,
          void* volumes, SdkVec3* positions, int32_t count) {
  set->owner_class = owner_class;
  set->owner_id = owner_id;
  set->time_step = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(time_step));
  set->volume_kind = kind;
  set->volumes = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(volumes));
  set->positions = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(positions));
  set->volume_count = count;
  // Kind, array and count must be in place by now, because the reset walks the volumes to
  // deactivate them. It also copies the flags from before the binding into `saved`, so that is
  // zeroed after it.
  HitSetReset(set);
  HitSetClearSaved(set);
}

// The attack words' values before a script writes them.
void reset_attack(HitVolumeSet* s) {
  s->flags_a = s->flags_b = s->flags_c = 0;
  s->strength = s->height_class = s->level = 0;
  for (int32_t& r : s->reactions) r = 0;
  s->attack_value = 100;
  s->combo_decay = 0.95f;
  s->combo_scale = 1.0f;
  s->chip_factor = 0.125f;
  s->reaction_count = -1;
  s->defender_gain = 0.0f;
  s->attacker_gain_factor = 1.0f;
  s->attacker_gain_rate = -1.0f;
  for (int32_t& v : s->stun) v = 0;
  s->word_116 = 0;
  s->knockback[0] = -0.09f, s->knockback[1] = 0.013f;
  s->guard_push[0] = -0.08f, s->guard_push[1] = 0.008f;
  s->reaction_params[0] = 0.1902f, s->reaction_params[1] = 0.0392f;
  s->reaction_params[2] = 0.0925f, s->reaction_params[3] = 0.03f;
  s->value_152 = 0.0f;
  s->launch[0] = 0.3902f, s->launch[1] = 0.0392f;
  s->hit_stop = -1;
  s->hit_stop_delay = s->cancel_time = 0;
  // Level and straight along z: 0x4000 gives y = -1 + 0.25 x 4 = 0, and 0 gives x = 0, z = 1.
  HitSetDirFromAngles(reinterpret_cast<SdkVec3*>(s->knockback_dir), 0x4000, 0);
  memset(s->trajectory, 0, sizeof s->trajectory);
  memset(s->trajectory_alt, 0, sizeof s->trajectory_alt);
  for (int32_t& id : s->reaction_ids) id = -1;
  s->value_248 = 15;
  const int32_t effects[4] = {2, 5, 7, 2}, variants[4] = {0x1007, 0x100C, 0x114, 0x1007};
  for (int k = 0; k < 4; ++k) s->effects[k] = effects[k], s->effect_variants[k] = variants[k];
  s->start_sound = 0x1009;
}

// sin(k x 22.5 degrees), k = 0..15; the cosine is four steps on.
constexpr float kSixteenths[16] = {0.0f,  0.38268343f,  0.70710678f,  0.92387953f,  1.0f,  0.92387953f,
                                   0.70710678f,  0.38268343f,  0.0f,  -0.38268343f, -0.70710678f, -0.92387953f,
                                   -1.0f, -0.92387953f, -0.70710678f, -0.38268343f};

// A length of -1 means no second window and -0.1 one that is over. With delay 2, length 2 and step
// 1, the first tick leaves delay 1, the second reaches 0, sets the bit and leaves length 1, and
// the third clears the bit again. A reset puts both values at -1, so they are set after
// HitSetStartWindow.
void tick_second_window(HitVolumeSet* s, float t) {
  if (s->second_length <= -1.0f) return;
  if (s->second_delay >= 0.0f) {
    s->second_delay -= t;
    if (s->second_delay > 0.0f) return;
  }
  if (s->second_length < 0.0f) return;
  s->state |= kHitSetSecondWindow;
  s->second_length -= t;
  if (s->second_length > 0.0f) return;
  s->state &= ~kHitSetSecondWindow;
  s->second_length = -0.1f;
}

void tick_histories(HitVolumeSet* s, float t) {
  for (int i = 0; i < kHitHistory; ++i) {
    if (s->hit_id[i] >= 0) s->hit_time[i] += t;
  }
  // Runs on after the window has ended, since HitSetTick comes here on each tick past the start
  // delay.
  s->open_time += t;
  for (int i = 0; i < kHitHistory; ++i) {
    if (s->contact_id[i] >= 0) s->contact_time[i] += t;
  }
}

void set_testable(HitVolumeSet* set, bool testable) {
  for (int32_t i = 0; i < set->volume_count; ++i) {
    if (VolIsActive(volume(set, i)) == 0) continue;
    testable ? VolSetHit(volume(set, i)) : VolClearHit(volume(set, i));
  }
}

}  // namespace

extern "C" {

void HitSetInitCapsules(HitVolumeSet* set, int32_t owner_class, int32_t owner_id, const float* time_step,
                        void* volumes, SdkVec3* positions, int32_t count) {
  init(set, kColCapsule, owner_class, owner_id, time_step, volumes, positions, count);
}

void HitSetInitSpheres(HitVolumeSet* set, int32_t owner_class, int32_t owner_id, const float* time_step,
                       void* volumes, SdkVec3* positions, int32_t count) {
  init(set, kColSphere, owner_class, owner_id, time_step, volumes, positions, count);
}

void HitSetReset(HitVolumeSet* s) {
  // Copied before reset_attack clears them, so the last attack's flags and height class outlive
  // the reset. A second reset in a row overwrites them with the cleared values.
  s->saved[0] = s->flags_a, s->saved[1] = s->flags_b, s->saved[2] = s->flags_c;
  s->saved[3] = static_cast<uint32_t>(s->height_class);
  s->state = 0;
  s->start_delay = s->active_time = s->second_delay = s->second_length = -1.0f;
  s->per_target_limit = s->total_limit = -1;
  s->rehit_delay = s->recontact_interval = -1.0f;
  reset_attack(s);
  s->hits = 0;
  s->open_time = s->ended_time = 0.0f;
  s->window_id = 0;
  for (int i = 0; i < kHitHistory; ++i) {
    // An id of -1 marks a free history slot, whose time tick_histories leaves alone.
    s->hit_class[i] = s->hit_id[i] = -1;
    s->hit_count[i] = 0;
    s->hit_time[i] = 0.0f;
    s->contact_class[i] = s->contact_id[i] = -1;
    s->contact_time[i] = 0.0f;
  }
  s->owner = 0;
  HitSetDropVolumes(s);
  s->state &= ~kHitSetOpen;
}

void HitSetClearSaved(HitVolumeSet* set) { memset(set->saved, 0, sizeof set->saved); }

void HitSetStartWindow(HitVolumeSet* set, int32_t id, int32_t clamp, float now, float start, float end) {
  HitSetReset(set);
  set->state |= kHitSetScheduled;
  set->start_delay = start - now;
  // The extra 2 keeps the end inside the window. With now 0, start 5, end 8 and step 1, the delay
  // is 5 and the active time 5: tick 5 opens the tests and already takes one step off, and tick 9
  // reaches 0 and ends, so ticks 5 to 8 leave them open.
  set->active_time = end - start + 2.0f;
  set->window_length = set->start_delay + set->active_time;
  set->window_id = id;
  // HitSetTick opens the tests only from a delay of 0 or more, so a start already past needs the
  // clamp to be opened by it. Two steps mean opening on the second tick; window_length keeps the
  // unclamped sum.
  if (clamp != 0 && set->start_delay < 2.0f * step(set)) set->start_delay = 2.0f * step(set);
}

void HitSetSetOwner(HitVolumeSet* set, FighterObject* fighter) {
  if (fighter == nullptr) return;
  set->owner = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fighter));
  if ((fighter->status[kFighterStatus540] & 0x20000000) != 0) set->flags_b |= 0x80000;
  fighter->attack_target_slot = -1;
}

// Takes the first inactive record; when all are active, nothing is added and the caller isn't
// told.
void HitSetAddCapsule(HitVolumeSet* set, const SdkMat4* m1, const SdkVec3* o1, const SdkMat4* m2, const SdkVec3* o2,
                      float radius) {
  if (set->volume_kind != kColCapsule) return;
  for (int32_t i = 0; i < set->volume_count; ++i) {
    void* v = volume(set, i);
    if (VolIsActive(v) != 0) continue;
    ColMakeCapsule(v, m1, o1, m2, o2, radius);
    static_cast<ColCapsule*>(v)->flags |= 0x10;
    (set->state & kHitSetOpen) != 0 ? VolSetHit(v) : VolClearHit(v);
    if (set->positions != 0) {
      VolGetWorldSegment(nullptr, reinterpret_cast<SdkVec3*>(static_cast<uintptr_t>(set->positions)) + i, v);
    }
    return;
  }
}

void HitSetAddSphere(HitVolumeSet* set, const SdkMat4* matrix, const SdkVec3* offset, float radius) {
  if (set->volume_kind != kColSphere || matrix == nullptr) return;
  for (int32_t i = 0; i < set->volume_count; ++i) {
    void* v = volume(set, i);
    if (VolIsActive(v) != 0) continue;
    ColMakeSphere(v, matrix, offset, radius);
    static_cast<ColSphere*>(v)->flags |= 0x8;
    (set->state & kHitSetOpen) != 0 ? VolSetHit(v) : VolClearHit(v);
    // Gives a new sphere its own place as previous position, so that HitSetStageSweep doesn't
    // start from what the slot's last user left.
    if (set->positions != 0) VolGetWorldPos(reinterpret_cast<SdkVec3*>(static_cast<uintptr_t>(set->positions)) + i, v);
    return;
  }
}

void HitSetDirFromAngles(SdkVec3* vector, int32_t vertical, int32_t horizontal) {
  const bool sixteenth = horizontal >= 0 && horizontal <= 15 * 0x1000 && horizontal % 0x1000 == 0;
  if (sixteenth) {
    const int k = horizontal / 0x1000;
    vector->x = kSixteenths[k];
    vector->z = kSixteenths[(k + 4) % 16];
  } else {
    vector->z = 0.0f;
  }
  const bool eighth = vertical >= 0 && vertical <= 8 * 0x1000 && vertical % 0x1000 == 0;
  // y is linear in the angle, not a sine, so the vector needs the normalizing below. Horizontal
  // 0x4000 with vertical 0x6000 gives (1, 0.5, 0), then about (0.894, 0.447, 0); with a horizontal
  // from the table the slope never passes 45 degrees.
  vector->y = eighth ? -1.0f + 0.25f * static_cast<float>(vertical / 0x1000) : 0.0f;
  *vector = colgeo::unit(*vector);
}

void HitSetTick(HitVolumeSet* s) {
  // -1 is a set with no window. An ended one stands at -0.1, which passes here so that its
  // histories and ended_time go on counting.
  if (s->active_time <= -1.0f || (s->state & kHitSetOff) != 0) return;
  const float t = step(s);
  // Comes before the start delay's return, so the second window counts from the schedule, not from
  // the opening.
  tick_second_window(s, t);
  if (s->start_delay >= 0.0f) {
    s->start_delay -= t;
    if (s->start_delay > 0.0f) return;
    // A held set refuses this, yet the delay is spent all the same, so the tick doesn't try again.
    HitSetOpenTests(s);
    s->start_delay = -1.0f;
  }
  s->state &= ~kHitSetScheduled;
  tick_histories(s, t);
  if (s->active_time >= 0.0f) {
    s->active_time -= t;
    // A total_limit of 0 or less sets no limit on hits.
    const bool ended = s->active_time <= 0.0f || (s->total_limit > 0 && s->hits >= s->total_limit);
    if (!ended) return;
    HitSetDropVolumes(s);
    s->state &= ~kHitSetOpen;
    s->active_time = -0.1f;
  }
  s->state |= kHitSetEnded;
  if ((s->flags_a & 0x1) == 0) s->ended_time += t;
}

void HitSetOpenTests(HitVolumeSet* set) {
  if ((set->state & kHitSetHeld) != 0) return;
  set->state |= kHitSetOpen;
  set_testable(set, true);
}

void HitSetCloseTests(HitVolumeSet* set) {
  set->state &= ~kHitSetOpen;
  set_testable(set, false);
}

void HitSetCloseAndHold(HitVolumeSet* set) {
  HitSetCloseTests(set);
  set->state |= kHitSetHeld;
}

// Frees the records for the next add, unlike HitSetCloseTests, which leaves them active to be
// opened again.
void HitSetDropVolumes(HitVolumeSet* set) {
  if (set->volumes == 0) return;
  for (int32_t i = 0; i < set->volume_count; ++i) VolDeactivate(volume(set, i));
}

}  // extern "C"
