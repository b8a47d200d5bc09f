// A shot's set made by hand for the tests and the benchmark: one sphere on the task's drawn
// matrix, or one capsule from its start matrix to it, the window open, with the damage.
#pragma once

#include "battle/shots/shot_object.h"
#include "fighters/hit_set.h"

// The window started and owned; the volume is added after, as the window's start drops them.
inline void shot_start_set(ShotObject* s) {
  HitSetStartWindow(&s->set, s->attack_id, 0, 0.0f, 0.0f, 100.0f);
  HitSetSetOwner(&s->set, s->owner);
}

inline void shot_open_set(ShotObject* s, int32_t damage) {
  HitSetOpenTests(&s->set);
  s->set.attack_value = damage;
}

inline void shot_sphere_set(ShotObject* s, float radius, int32_t damage) {
  ShotTaskWork* w = ShotTaskOf(s);
  HitSetInitSpheres(&s->set, 1, s->id, &s->time_step, s->spheres, nullptr, kShotVolumeSlots);
  shot_start_set(s);
  const SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  HitSetAddSphere(&s->set, reinterpret_cast<const SdkMat4*>(w->drawn_matrix), &centre, radius);
  shot_open_set(s, damage);
}

inline void shot_capsule_set(ShotObject* s, float radius, int32_t damage) {
  ShotTaskWork* w = ShotTaskOf(s);
  HitSetInitCapsules(&s->set, 1, s->id, &s->time_step, s->capsules, nullptr, kShotVolumeSlots);
  shot_start_set(s);
  const SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  HitSetAddCapsule(&s->set, reinterpret_cast<const SdkMat4*>(w->start_matrix), &centre,
                   reinterpret_cast<const SdkMat4*>(w->drawn_matrix), &centre, radius);
  shot_open_set(s, damage);
}
