/*
 * Leaves particle emitters behind a moving point, spaced by distance travelled. Each step first
 * looks for a reason to end, then advance follows the point along a spline, walk measures off the
 * spacing and drop makes and sets up the emitter. Random choices, end conditions and kill codes
 * sit in optional side blocks from one pool shared by the trails, which has to be created before
 * such a block can be had. Messages only mark the trail as gone; the step that finds the mark
 * returns its blocks and deletes the task.
 */
#include "effects/objects/eft_emit_trail.h"

#include "battle/battle_state.h"
#include "battle/motion_rate.h"
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/objects/eft_object.h"
#include "effects/particles/eft_emitter.h"
#include "effects/system/eft_kills.h"
#include "effects/system/eft_manager.h"
#include "effects/system/effect_system.h"
#include "fighters/stage_col_ray.h"
#include "render3d/view/cam_vectors.h"
#include "sdk/string.h"

using namespace cam_vectors;

namespace {

// A trail can hold three blocks, one of each kind, so four fully equipped trails use up the pool.
constexpr int kBlocks = 12;
constexpr int32_t kRunning = 1, kGone = 241, kFrame = 256, kTrailEndCode = 1120;
constexpr uint32_t kOwnerInAction = 0x2000;  // action-flag word
constexpr uint32_t kOwnerStatus3Bit = 0x200;

ItemPool* blocks;

EftEmitTrailBlock* take_block(EftEmitTrailBlock** slot, EftEmitTrailBlockKind kind) {
  // A slot keeps its first block, so later calls add to it and take nothing more from the pool.
  if (*slot != nullptr) return *slot;
  EftEmitTrailBlock* b = blocks != nullptr ? static_cast<EftEmitTrailBlock*>(ItemPoolGet(blocks)) : nullptr;
  if (b == nullptr) return nullptr;
  // Pool items are reused, and zero is what marks an empty choice count, an unarmed condition and
  // a free kill-code place.
  memset(b, 0, sizeof *b);
  b->kind = kind;
  *slot = b;
  return b;
}

// The emitter's options from the trail's flags: {trail bit, emitter rule bit, owner as value}.
struct OptionRow {
  uint32_t flag, rule;
};
constexpr OptionRow kOptions[] = {
    {kEftEmitTrailStatusEnd, kRuleStopOnTeamFlag}, {0x400, kRuleOwnerHitStop},   {0x1000, kRuleIgnoreBattlePause},
    {0x2000, kRuleOwnerActionFlag},                {0x4000, kRuleOwnerStops},
};

// Picks a matrix row, the direction of travel or straight up. False leaves the emitter with the
// direction it was created with, as happens for a matrix row when there is no matrix.
bool direction_of(const EftEmitTrail* t, const SdkVec3& travel, SdkVec3* out) {
  const SdkMat4* m = t->matrix;
  switch (t->flags & kEftEmitTrailDirection) {
    case 0x10000000:
    case 0x8000000:
    case 0x4000000: {
      if (m == nullptr) return false;
      const int row = (t->flags & kEftEmitTrailDirection) == 0x10000000 ? 2 : (t->flags & kEftEmitTrailDirection) == 0x8000000 ? 1 : 0;
      *out = {m->rows[row].x, m->rows[row].y, m->rows[row].z};
      return true;
    }
    case 0x2000000:
      *out = travel;
      return true;
    case 0x1000000:
      *out = {0.0f, 1.0f, 0.0f};
      return true;
    default:
      return false;
  }
}

const EftEmitChoice& choose(const EftEmitTrail* t) {
  const EftEmitTrailBlock* list = t->choice_list;
  // A list with entries replaces the choice given at creation; that one is not among the
  // candidates.
  if (list == nullptr || list->choices.count < 1) return t->choice;
  return list->choices.entries[EftRandInt(0, list->choices.count)];
}

// One emitter at p; false when none could be made.
bool drop(EftEmitTrail* t, const SdkVec3& p, const SdkVec3& travel) {
  if ((t->flags & kEftEmitTrailNeverDrop) != 0) return false;
  const EftEmitChoice& c = choose(t);
  EftpsEmitter* e = EftpsEmitterCreate(c.list, c.slot, c.definition);
  if (e == nullptr) return false;
  // A count of 0 or less keeps the rate the emitter was created with.
  if (static_cast<int32_t>(c.count) > 0) e->rate = static_cast<float>(static_cast<int32_t>(c.count));
  e->position = p;
  // Only the height moves to the ground; x and z stay on the path.
  if ((t->flags & kEftEmitTrailOnGround) != 0) e->position.y = StgColGroundHeight(&p);
  SdkVec3 d;
  if (direction_of(t, travel, &d)) e->direction = (t->flags & kEftEmitTrailNegate) != 0 ? scale(d, -1.0f) : d;
  for (const OptionRow& o : kOptions) {
    if ((t->flags & o.flag) == 0) continue;
    e->rules |= o.rule;
    // The team-flag rule is passed on without an owner; the other options also hand over the
    // trail's.
    if (o.rule != kRuleStopOnTeamFlag) e->owner = t->owner;
  }
  e->size *= t->emitter_size;
  return true;
}

// The drops on the way from the last one to q, every spacing; true when one was made. One walk
// drops at most as many emitters as the particle system holds: a way of more spacings (a tiny
// spacing, a far jump) would not end, and leaves its rest undropped.
bool walk(EftEmitTrail* t, const SdkVec3& q) {
  const SdkVec3 v = sub(q, t->last_drop);
  float left = length(v);
  const SdkVec3 u = scale(v, 1.0f / left);
  bool made = false;
  for (int drops = 0; left > t->to_next_drop; ++drops) {
    if (drops == kEftEmitters) {
      // With left at 0, the subtraction after the loop keeps a full spacing, so the next walk
      // starts counting afresh from q.
      left = 0.0f;
      t->to_next_drop = t->spacing;
      break;
    }
    const SdkVec3 p = add(t->last_drop, scale(u, t->to_next_drop));
    made = drop(t, p, u) || made;
    left -= t->to_next_drop;
    t->to_next_drop = t->spacing;
    t->last_drop = p;
    // A spacing of 0 or less would never use the way up: one drop, the rest carried over.
    if (t->spacing <= 0.0f) break;
  }
  // The unused distance carries into the next walk. With spacing 10, 4 to go and a way of 25,
  // drops fall at 4, 14 and 24, and 10 - 1 = 9 remain.
  t->to_next_drop -= left;
  // last_drop becomes the end of the walk even if nothing was dropped there; to_next_drop holds
  // what is still owed.
  t->last_drop = q;
  return made;
}

// Without a matrix the point is current itself, so the trail stays put unless current is written
// from elsewhere.
SdkVec3 followed(const EftEmitTrail* t) { return t->matrix != nullptr ? EftObjPoint(t->matrix, &t->local) : t->current; }

void advance(EftEmitTrail* t) {
  const SdkVec3 next = followed(t);
  bool made = false;
  const int32_t n = t->sub_steps;
  for (int32_t k = 1; k <= n; ++k) {
    // Sub-steps cut the curve into short straight walks: 4 of them use the parameters 0.25, 0.5,
    // 0.75 and 1.
    made = walk(t, EftObjSpline(&t->previous, &t->current, &next, static_cast<float>(k) / static_cast<float>(n)));
  }
  if (!made && (t->flags & kEftEmitTrailDropEachFrame) != 0) {
    // walk drops only when the way is longer than to_next_drop, so 0 makes any distance above zero
    // enough.
    t->to_next_drop = 0.0f;
    walk(t, next);
  }
  // Shifted only after the walks, since the spline needs the two older points together with the
  // new one.
  t->previous = t->current;
  t->current = next;
}

// The armed end conditions: each that fails is disarmed and ends the trail.
bool conditions_fail(EftEmitTrail* t) {
  EftEmitTrailBlock* b = t->conditions;
  if (b == nullptr || b->conditions.fighter == nullptr) return false;
  // This is the fighter given to EftEmitTrailSetConditions, which need not be the trail's owner.
  const FighterObject* f = b->conditions.fighter;
  bool ends = false;
  if (b->conditions.on_action != 0 && f->action != b->conditions.action) b->conditions.on_action = 0, ends = true;
  if (b->conditions.on_action_flag != 0 && (f->status[1] & kOwnerInAction) == 0) b->conditions.on_action_flag = 0, ends = true;
  if (b->conditions.on_status != 0 && (f->status[3] & kOwnerStatus3Bit) == 0) b->conditions.on_status = 0, ends = true;
  return ends;
}

// The life runs two steps a frame.
bool life_ends(EftEmitTrail* t, uint32_t step) {
  // A life of 0 means no limit. Life counts in 256ths, so 10 is stored as 2560 and, at 512 a frame
  // at normal rate, lasts 5 frames.
  if (t->life == 0) return false;
  for (int i = 0; i < 2; ++i) {
    // life is unsigned, so it is set to 0 here; subtracting a larger step would wrap it to a huge
    // value.
    if (t->life < step) {
      t->life = 0;
      return true;
    }
    t->life -= step;
  }
  return t->life == 0;
}

void step(EftEmitTrail* t) {
  const int asked = EftObjEndCheck(t->owner, &t->flags, t->state);
  // The end checks come before the rate and pause tests, so a frozen trail can still be ended.
  if (asked == kEftEndNow || asked == kEftEndFade || (asked == kEftEndNone && conditions_fail(t))) t->state = kGone;
  if (EftObjStatusEnd(&t->flags, kEftEmitTrailStatusEnd) != 0) t->state = kGone;
  if (t->state == kGone) {
    EftEmitTrailFree(t);
    return;
  }
  // With no owner, or an owner without a model, time runs at the normal rate.
  const float rate = t->owner != nullptr && EftObjOwnerModel(t->owner) != nullptr ? EftObjRate(t->owner, t->flags) : 1.0f;
  if (rate == 0.0f || EftObjPaused(t->owner, t->flags) != 0) return;
  // A rate of 0.5 gives a step of 128, half a frame.
  const uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(256.0f * rate));
  if (t->state == 0) {
    t->previous = t->current;
    t->current = followed(t);
    t->last_drop = t->current;
    t->delay = t->delay < s ? 0 : t->delay - s;
    // Nothing moves a waiting trail on: when its delay runs out it ends, having dropped nothing.
    if (t->delay == 0) t->state = kGone;
    return;
  }
  advance(t);
  // Marked after this frame's drops; the next step frees the trail.
  if (life_ends(t, s)) t->state = kGone;
}

}  // namespace

extern "C" {

// Until this has run, take_block returns null and the calls that add choices, conditions or kill
// codes do nothing.
void EftEmitTrailBlocksInit(void) { blocks = HeapPoolCreate(kBlocks, sizeof(EftEmitTrailBlock)); }

void EftEmitTrailBlocksTerm(void) {
  if (blocks != nullptr) HeapFree(&MainHeap, blocks);
  // Cleared so that EftEmitTrailFree does not put blocks back into a pool that is gone.
  blocks = nullptr;
}

ItemPool* EftEmitTrailBlockPool(void) { return blocks; }

EftEmitTrail* EftEmitTrailCreate(const EftEmitTrailParams* p) {
  EftEmitTrail* t = static_cast<EftEmitTrail*>(EftObjCreate(18, EftEmitTrailTask, kEftPoolEmitTrail, sizeof(EftEmitTrail)));
  if (t == nullptr) return nullptr;
  t->flags = p->flags;
  t->state = p->delay == 0 ? kRunning : 0;
  // The pointer is kept and read again in later steps, so the matrix has to outlive the trail.
  t->matrix = p->matrix;
  t->local = p->local;
  t->delay = static_cast<uint32_t>(p->delay * kFrame);
  t->life = static_cast<uint32_t>(p->life * kFrame);
  t->sub_steps = p->sub_steps;
  // The first drop comes one full spacing from the start, not at the start itself.
  t->spacing = t->to_next_drop = p->spacing;
  t->emitter_size = 1.0f;
  t->choice = p->choice;
  // followed reads matrix and local, so both must be set before this. Equal points give the spline
  // a start without any earlier motion.
  t->current = t->previous = followed(t);
  t->last_drop = t->current;
  return t;
}

void EftEmitTrailAddChoice(EftEmitTrail* t, const EftEmitChoice* choice) {
  if (t == nullptr) return;
  EftEmitTrailBlock* b = take_block(&t->choice_list, kEftEmitTrailChoiceList);
  // A choice beyond the list's capacity is silently left out.
  if (b == nullptr || b->choices.count >= kEftEmitTrailChoices) return;
  b->choices.entries[b->choices.count++] = *choice;
}

void EftEmitTrailSetConditions(EftEmitTrail* t, FighterObject* fighter, const uint32_t* record) {
  if (t == nullptr || fighter == nullptr) return;
  EftEmitTrailBlock* b = take_block(&t->conditions, kEftEmitTrailConditions);
  if (b == nullptr) return;
  // The record is one word with the action, then three bytes that switch on the action,
  // action-flag and status conditions.
  const uint8_t* on = reinterpret_cast<const uint8_t*>(record + 1);
  b->conditions.fighter = fighter;
  // Only the value 1 arms a condition. Anything else leaves it as an earlier call set it, though
  // the fighter is replaced each time.
  if (on[0] == 1) {
    b->conditions.on_action = 1;
    b->conditions.action = static_cast<int32_t>(record[0]);
  }
  if (on[1] == 1) b->conditions.on_action_flag = 1;
  if (on[2] == 1) b->conditions.on_status = 1;
}

void EftEmitTrailAddKillCode(EftEmitTrail* t, FighterObject* fighter, int32_t code) {
  if (t == nullptr || fighter == nullptr) return;
  EftEmitTrailBlock* b = take_block(&t->kill_list, kEftEmitTrailKillList);
  if (b == nullptr) return;
  for (int32_t& slot : b->kills.codes) {
    // Zero marks a free place. When none is left the call changes nothing, not even the kill id.
    if (slot != 0) continue;
    slot = code;
    // The list has one id for all its codes, so the fighter of the latest successful call decides
    // whom they answer for.
    b->kills.kill_id = ChrOwnerId(fighter);
    return;
  }
}

void EftEmitTrailFree(EftEmitTrail* t) {
  EftEmitTrailBlock** held[3] = {&t->kill_list, &t->conditions, &t->choice_list};
  for (EftEmitTrailBlock** b : held) {
    // Blocks go back to the pool before the task is deleted, since their pointers live in its work
    // area.
    if (*b != nullptr && blocks != nullptr) ItemPoolPut(blocks, *b);
    *b = nullptr;
  }
  TaskDelete(t);
}

int EftEmitTrailTask(void* work, uint32_t message) {
  EftEmitTrail* t = static_cast<EftEmitTrail*>(work);
  if (message == kTaskStep) {
    step(t);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    t->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  // A trail without a kill list answers only kKillAll, whatever the target.
  if (t->kill_list == nullptr) {
    if (code != kKillAll) return 0;
    t->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  // With a list, target and code must both match, and kKillAll gets no special treatment.
  if (static_cast<int32_t>(GameSysWork.kill_target) != t->kill_list->kills.kill_id) return 0;
  for (int32_t listed : t->kill_list->kills.codes) {
    if (listed == 0 || listed != code) continue;
    // Other listed codes are marked as handled but leave the trail running.
    if (code == kTrailEndCode) t->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  return 0;
}

}  // extern "C"
