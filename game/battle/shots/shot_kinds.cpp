/*
 * Builds the task that drives a shot and dispatches to the handlers of its kind. ShotKindSetup
 * creates the task record, links it with the shot in both directions, reads speeds and target data
 * from the parameter block, then places and orients the shot and stores two handler addresses.
 * ShotRunUpdate and ShotRunEnd later call through those addresses, so they need a record that a
 * successful set-up returned. The kind decides how the block's kind_words are read and also
 * indexes both handler tables.
 */
#include "battle/shots/shot_kinds.h"

#include "battle/shots/shot_bounce.h"
#include "battle/shots/shot_checks.h"
#include "battle/shots/shot_effect.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_homing.h"
#include "battle/shots/shot_launch.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_task.h"
#include "core/base/task.h"
#include "sdk/string.h"

namespace {

// The values index kUpdates and kEnds, so the order here and in both tables has to stay the same.
enum Kind { kStraight, kHoming, kTravellingBeam, kAnchoredBeam, kReturning, kAttached };

typedef void (*ShotEndFn)(ShotTaskWork* task);

constexpr uint32_t kHomingOn = 0x1;             // task flags
constexpr uint32_t kOwnerAsTarget = 0x40000000;  // class flags
constexpr int32_t kTargetNode = 4, kStopped = 9, kFlatCharacter = 20, kFlatTurnBack = 5;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
float hundredths(uint32_t v) { return 0.01f * static_cast<float>(static_cast<int32_t>(v)); }
// Takes the word as the bits of a float, where hundredths takes it as a signed integer: 0x3F800000
// gives 1.0 here, while 250 gives 2.5 there.
float real(uint32_t v) {
  float f;
  memcpy(&f, &v, sizeof f);
  return f;
}
SdkVec3 hundredths3(const uint32_t* v) { return {hundredths(v[0]), hundredths(v[1]), hundredths(v[2])}; }

// Clears the link, so a second call on the same record finds null and does not free the shot
// twice.
void free_shot(ShotTaskWork* w) {
  if (w->shot == nullptr) return;
  ShotFree(w->shot);
  w->shot = nullptr;
}

void delete_task(ShotTaskWork* w) { TaskDelete(reinterpret_cast<uint8_t*>(w) + 4); }

// Kind 2 frees and deletes; kinds 1, 3 and 4 notify first; kinds 0 and 5 write 9 into a set
// slot whatever the link asks.
void end_plain(ShotTaskWork* w) {
  free_shot(w);
  delete_task(w);
}
void end_notified(ShotTaskWork* w) {
  ShotNotify(w, kStopped);
  end_plain(w);
}
void end_slot_written(ShotTaskWork* w) {
  free_shot(w);
  // The slot's address is held in the task record, so it is used before the task is deleted.
  if (w->notify_slot != nullptr) *w->notify_slot = kStopped;
  delete_task(w);
}

const ShotUpdateFn kUpdates[kShotKinds] = {ShotUpdateStraight, ShotUpdateHoming,    ShotUpdateTravellingBeam,
                                           ShotUpdateAnchoredBeam, ShotUpdateReturning, ShotUpdateAttached};
const ShotEndFn kEnds[kShotKinds] = {end_slot_written, end_notified, end_plain,
                                     end_notified,     end_notified, end_slot_written};

const float* node_of(const FighterObject* f, int32_t node) { return f != nullptr ? ShotModelNode(f->model, node) : nullptr; }

// kind_words[0] changes meaning with the kind: for kind 2 it is a length in hundredths, for kinds
// 0, 1 and 4 the bits of a float. Kind 5 leaves at once because its speed word is an attach mode,
// which take_target reads.
void take_speeds(ShotObject* s, ShotTaskWork* w, const ShotKindParams* k) {
  if (s->kind == kAttached) return;
  s->speed = hundredths(static_cast<uint32_t>(k->speed));
  s->speed_factor = k->speed_factor;
  s->min_speed = hundredths(static_cast<uint32_t>(k->min_speed));
  s->max_speed = hundredths(static_cast<uint32_t>(k->max_speed));
  if (s->kind == kTravellingBeam) {
    w->max_length = hundredths(k->kind_words[0]);
    w->length = 0.0f;
  } else if (s->kind != kAnchoredBeam) {
    s->vertical_speed = real(k->kind_words[0]);
    s->vertical_change = real(k->kind_words[1]);
  }
}

// Kind 1's block from +72: turn rate, near range, cone, homing frames, frames without homing,
// forced delay and window, target node, target offset, random offset base, +128.
void take_homing(ShotTaskWork* w, const ShotKindParams* k) {
  // h[7], the same word as kind_words[9], is passed over here; take_target reads it as the target
  // node.
  const uint32_t* h = k->kind_words + 2;
  w->turn_rate = real(h[0]);
  w->near_range = hundredths(h[1]);
  w->cone = static_cast<float>(static_cast<int32_t>(h[2]));
  w->homing_frames = static_cast<int32_t>(h[3]);
  w->frames_unhomed = static_cast<int32_t>(h[4]);
  w->forced_delay = static_cast<int32_t>(h[5]);
  w->forced_window = static_cast<int32_t>(h[6]);
  w->target_offset = hundredths3(h + 8);
  w->random_base = hundredths3(h + 11);
  w->value_416 = hundredths(h[14]);
}

// Kind 4's block from +72: turn rate, near range, cone, frames without homing, forced delay
// and window, frames until the return, return node, target offset, contacts before turning.
void take_returning(ShotTaskWork* w, const ShotKindParams* k) {
  const uint32_t* h = k->kind_words + 2;
  w->turn_rate = real(h[0]);
  w->near_range = hundredths(h[1]);
  w->cone = static_cast<float>(static_cast<int32_t>(h[2]));
  w->frames_unhomed = static_cast<int32_t>(h[3]);
  w->forced_delay = static_cast<int32_t>(h[4]);
  w->forced_window = static_cast<int32_t>(h[5]);
  w->return_timer = static_cast<int32_t>(h[6]);
  w->return_node = static_cast<int32_t>(h[7]);
  w->target_offset = hundredths3(h + 8);
  w->turn_back_contacts = static_cast<int32_t>(h[11]);
}

void take_target(FighterObject* owner, FighterObject* target, ShotObject* s, ShotTaskWork* w,
                 const ShotKindParams* k) {
  switch (s->kind) {
    case kHoming:
      // Replaced before the node lookup, so that target and target_matrix belong to the same
      // fighter.
      if ((s->class_flags & kOwnerAsTarget) != 0) target = owner;
      take_homing(w, k);
      w->target = target;
      w->target_matrix = node_of(target, static_cast<int32_t>(k->kind_words[9]));
      return;
    case kReturning:
      take_returning(w, k);
      w->target = target;
      w->target_matrix = node_of(target, kTargetNode);
      // Has to follow take_returning, which writes the block's own offset into the same field.
      if (target == nullptr) {
        w->target_matrix = node_of(owner, 0);
        w->target_offset = {0.0f, 1.0f, 5.0f};
      }
      if (owner != nullptr && owner->character == kFlatCharacter && s->effect_number == 0)
        w->turn_back_contacts = kFlatTurnBack;
      return;
    case kAttached:
      w->attach_mode = k->speed;
      [[fallthrough]];
    default:
      w->target = target;
      w->target_matrix = node_of(target, kTargetNode);
  }
}

}  // namespace

extern "C" {

ShotTaskWork* ShotKindSetup(FighterObject* owner, FighterObject* target, ShotObject* s, const ShotParams* p,
                            ShotKindParams* k) {
  (void)p;
  // Checked first because the kind indexes the handler tables below. Both failure paths free the
  // shot here, so the caller must not touch it after a null result.
  if (s->kind < 0 || s->kind >= kShotKinds) {
    ShotFree(s);
    return nullptr;
  }
  void* work = ShotTaskPool != nullptr ? TaskCreatePooled(kShotTaskList, ShotTask, ShotTaskPool) : nullptr;
  if (work == nullptr) {
    ShotFree(s);
    return nullptr;
  }
  memset(work, 0, kShotTaskWorkBytes);
  ShotTaskWork* w = ShotFromTaskWork(work);
  s->task = address_of(w);
  w->flags = s->kind == kHoming || s->kind == kReturning ? kHomingOn : 0;
  w->owner = owner;
  w->owner_action = owner != nullptr ? owner->action : 0;
  w->shot = s;
  w->life = k->life;
  w->linger = k->linger;
  // Speeds are taken before ShotPlaceStart, which zeroes the vertical speed of ground-following
  // shots of kinds 0 and 1. take_target also runs before it, since the random start offset can use
  // the random_base that take_homing fills.
  take_speeds(s, w, k);
  s->kind_block = k;
  take_target(owner, target, s, w, k);
  const bool flies = s->kind == kStraight || s->kind == kHoming || s->kind == kReturning;
  if (flies && s->bounce_count > 0) ShotBounceSetup(s);
  ShotPlaceStart(owner, target, s, w, k);
  ShotOrientLaunch(owner, target, s, w, k);
  // Kind 5 takes its direction from row 0 of the matrix, replacing the row 2 direction that
  // ShotOrientLaunch has just set.
  if (s->kind == kAttached) {
    s->position = s->previous_position = *ShotRow(w->main_matrix, 3);
    s->direction = *ShotRow(w->main_matrix, 0);
  }
  // Handlers are kept as 32-bit words and cast back in ShotRunUpdate and ShotRunEnd, which relies
  // on code addresses fitting in 32 bits.
  w->update = address_of(reinterpret_cast<const void*>(kUpdates[s->kind]));
  w->end = address_of(reinterpret_cast<const void*>(kEnds[s->kind]));
  ShotStartEffect(owner, s, w, s->effect_type, s->effect_number);
  return w;
}

float ShotRunUpdate(ShotTaskWork* w) {
  return reinterpret_cast<ShotUpdateFn>(static_cast<uintptr_t>(w->update))(w);
}

void ShotRunEnd(ShotTaskWork* w) { reinterpret_cast<ShotEndFn>(static_cast<uintptr_t>(w->end))(w); }

}  // extern "C"
