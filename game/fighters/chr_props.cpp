/*
 * Edits a fighter's prop records in place, with one lookup that turns a null fighter or a bad
 * number into a null record. A model has to be added before its record can be shown, while hiding
 * needs no model. Writing an offset stores a start, an end and two parameters and sets its time to
 * 0, without touching the current value. The resets return offsets to rest and leave the models in
 * their records.
 */
#include "fighters/chr_props.h"

#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kNoJoint = -1, kDefaultBodyJoint = 15;

PropRecord* record(FighterObject* f, int32_t n) {
  if (f == nullptr || n < 0 || n >= kFighterProps) return nullptr;
  return &f->props[n];
}

PropOffset* offset(PropRecord* r, int32_t kind) {
  switch (kind) {
    case kPropOffsetPosition: return &r->position;
    case kPropOffsetScale: return &r->scale;
    case kPropOffsetThird: return &r->offset_2;
    default: return nullptr;
  }
}

void copy3(float* out, const SdkVec3* v) { out[0] = v->x, out[1] = v->y, out[2] = v->z; }

// Zeroing the scale would shrink the prop to nothing, so its current value is put back to 1
// afterwards; its start and end stay 0.
void clear_offsets(PropRecord& r) {
  memset(&r.position, 0, sizeof r.position);
  memset(&r.offset_2, 0, sizeof r.offset_2);
  memset(&r.scale, 0, sizeof r.scale);
  r.scale.current[0] = r.scale.current[1] = r.scale.current[2] = 1.0f;
}

}  // namespace

extern "C" {

// The first record without a model takes it. When all are taken the call does nothing, and the
// caller is not told.
void ChrPropAddModel(FighterObject* fighter, uint32_t model) {
  if (fighter == nullptr || model == 0) return;
  for (PropRecord& r : fighter->props) {
    if (r.model == 0) {
      r.model = model;
      return;
    }
  }
}

void ChrPropShow(FighterObject* fighter, int32_t n) {
  PropRecord* r = record(fighter, n);
  if (r != nullptr && r->model != 0) r->flags |= kPropShown;
}

void ChrPropHide(FighterObject* fighter, int32_t n) {
  PropRecord* r = record(fighter, n);
  if (r != nullptr) r->flags &= ~static_cast<uint32_t>(kPropShown);
}

void ChrSetPropJoint(FighterObject* fighter, int32_t n, int32_t value) {
  PropRecord* r = record(fighter, n);
  if (r != nullptr) r->joint_word = value;
}

// Both vectors must be valid once the record and kind are, since they are read without a check.
void ChrPropOffsetWrite(FighterObject* fighter, int32_t n, int32_t kind, const SdkVec3* start, const SdkVec3* end,
                        int32_t v1, int32_t v2) {
  PropRecord* r = record(fighter, n);
  PropOffset* o = r != nullptr ? offset(r, kind) : nullptr;
  if (o == nullptr) return;
  o->set = 1;
  o->time = 0;
  o->params[0] = v1;
  o->params[1] = v2;
  copy3(o->start, start);
  copy3(o->end, end);
}

// Starting from the current value avoids a jump: a current scale of (1, 1, 1) with vector (2, 2,
// 2) is stored as start 1 and end 2.
void ChrSetPropOffset(FighterObject* fighter, int32_t n, int32_t kind, const SdkVec3* vector, int32_t v1, int32_t v2) {
  PropRecord* r = record(fighter, n);
  PropOffset* o = r != nullptr ? offset(r, kind) : nullptr;
  if (o == nullptr) return;
  const SdkVec3 start = {o->current[0], o->current[1], o->current[2]};
  ChrPropOffsetWrite(fighter, n, kind, &start, vector, v1, v2);
}

void ChrPropsClearOffsets(FighterObject* fighter) {
  if (fighter == nullptr) return;
  for (PropRecord& r : fighter->props) {
    if (r.model == 0) continue;
    r.flags &= ~static_cast<uint32_t>(kPropOffsetSet);
    clear_offsets(r);
  }
}

void ChrPropsResetOffsets(FighterObject* fighter) {
  if (fighter == nullptr) return;
  for (PropRecord& r : fighter->props) {
    if (r.model != 0) clear_offsets(r);
  }
}

// Flags and joints are reset even in records without a model. Models stay, but with the shown flag
// gone each needs ChrPropShow again.
void ChrPropsReset(FighterObject* fighter) {
  if (fighter == nullptr) return;
  for (PropRecord& r : fighter->props) {
    r.flags = 0;
    for (int32_t j = 0; j < kPropJoints; ++j) r.joints[j] = kNoJoint, r.body_joints[j] = kDefaultBodyJoint;
  }
  ChrPropsResetOffsets(fighter);
}

}  // extern "C"
