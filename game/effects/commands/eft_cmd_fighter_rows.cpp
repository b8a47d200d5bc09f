// Command 32's fighter rows: questions about fighters and their body parts, the stage colour,
// a fighter moved to a point, the fighter's input bits and two counters of its own. The rows
// kept for old scripts (0-3) take their words and do nothing.
#include "battle/motion_rate.h"
#include "core/base/math_utils.h"
#include "effects/commands/eft_body_parts.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/common/eft_lookups.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_props.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "render3d/model/mdl_pose.h"
#include "script/seq_records.h"
#include "sdk/string.h"

namespace {

using eft_cmd::fighter_at;
using eft_cmd::Instr;

constexpr uint32_t kAirborne = 0x2, kFalling = 0x4, kStatus0Bit8 = 0x8;

// Counter A (0) or B (1): the record's last two words.
int32_t* counter(FighterObject* f, int which) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(f) + kFighterObjectBytes - 8 + 4 * which);
}

// The distance on the ground from the fighter to its target; -1 without either.
float ground_distance(const FighterObject* f) {
  const FighterObject* t = f != nullptr ? ChrGetTarget(f) : nullptr;
  if (t == nullptr) return -1.0f;
  const SdkVec3 a = {f->position[0], 0, f->position[2]}, b = {t->position[0], 0, t->position[2]};
  return VecDistance(&a, &b);
}

// 4 and 5: the stage colour, or one of its bytes, through A.
uint32_t* stage_colour(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  const uint32_t c = EftStageColour(0);
  if (*w == 0) *a = c;
  else if (*w <= 4) *a = (c >> (8 * (*w - 1))) & 0xFF;
  return w + 1;
}

// 7: form 0 the node and weight at B through C and D, form 1 only whether the list ends there.
uint32_t* body_part_node(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  if (*w > 1) return w + 1;
  const Instr in = eft_cmd::fetch(context, thread, w + 1, caller, *w == 0 ? 3 : 1);
  int32_t* node = *w == 0 ? reinterpret_cast<int32_t*>(in.cells[1]) : nullptr;
  int32_t* weight = *w == 0 ? reinterpret_cast<int32_t*>(in.cells[2]) : nullptr;
  EftCmdSetResults(thread, static_cast<uint32_t>(EftBodyPartNode(EftInt(a), EftInt(in.cells[0]), node, weight)), caller);
  return in.next;
}

// 9: form 0 the fighter's status slot of kind B, 1 its motion rate, 2 the ground distance to
// its target (0 without).
uint32_t* fighter_state(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  FighterObject* f = fighter_at(a);
  if (*w == 0) {
    uint32_t* kind = nullptr;
    uint32_t* next = EftCmdOperand(context, thread, &kind, w + 1, caller);
    EftCmdSetResults(thread, EftWordOf(ChrStatusFind(f, EftInt(kind))), caller);
    return next;
  }
  if (*w == 1) EftCmdSetResults(thread, f != nullptr ? eft_cmd::float_word(BtlMotionRate(f)) : 0, caller);
  if (*w == 2) {
    const float d = ground_distance(f);
    EftCmdSetResults(thread, eft_cmd::float_word(d < 0 ? 0.0f : d), caller);
  }
  return w + 1;
}

// 10: the fighter moved to point B with everything that follows its model.
void move_to(FighterObject* f, const uint32_t* point) {
  ModelInstance* model = eft_cmd::fighter_model(f);
  if (model == nullptr) return;
  const SdkVec3 p = eft_cmd::vector_at(point);
  MdlSetRootPos(model, &p);
  ModelInstMovedHook(model);
  memcpy(f->previous_position, f->position, sizeof f->position);
  ChrSyncPositionFromModel(f);
  ChrPropsFollowBones(f);
  ChrResolveStageCollision(f);
}

// 11: 1 when the ground distance to the target is at least w0, and the distance.
uint32_t* target_reach(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  const float d = ground_distance(fighter_at(a));
  *EftCmdResultReg(thread, kSeqCondition, caller) = d >= 0 && d >= EftFloat(w);
  *EftCmdResultReg(thread, kSeqResult, caller) = eft_cmd::float_word(d < 0 ? 0.0f : d);
  return w + 1;
}

// 15 and 16: the fighter's input word 2 masked (form 0 only; others stop the script).
uint32_t* input_bits(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  if (*w != 0) return EftCmdMalformed(context, pc, caller, "unknown form of effect command 32");
  const Instr in = eft_cmd::fetch(context, thread, w + 1, caller, sub == 15 ? 1 : 2);
  const FighterObject* f = fighter_at(a);
  const uint32_t bits = f == nullptr ? 0 : f->input.held & *in.cells[0] & (sub == 15 ? ~0u : ~*in.cells[1]);
  *EftCmdResultReg(thread, kSeqResult, caller) = bits;
  *EftCmdResultReg(thread, kSeqCondition, caller) = bits;
  return in.next;
}

// 40 and 41: operation B on counter A (0-3) or, for 41, counter B (4-7): set, add, subtract
// (not below 0), read into both results and C.
void count(FighterObject* f, uint32_t op, uint32_t last, uint32_t* c, void* thread, int caller) {
  if (f == nullptr || op > last) return;
  int32_t* n = counter(f, op >= 4);
  switch (op & 3) {
    case 0: *n = EftInt(c); break;
    case 1: *n += EftInt(c); break;
    case 2:
      *n -= EftInt(c);
      if (*n < 0) *n = 0;
      break;
    default:
      EftCmdSetResults(thread, static_cast<uint32_t>(*n), caller);
      *c = static_cast<uint32_t>(*n);
  }
}

}  // namespace

namespace eft_cmd {

uint32_t* fighter_rows(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  constexpr RowShape kKept[4] = {{1, 7}, {1, 11}, {1, 11}, {2, 1}};
  if (sub <= 3) return fetch(context, thread, pc, caller, kKept[sub].operands).next + kKept[sub].words;
  if (sub == 4 || sub == 5) return stage_colour(context, thread, pc, caller);
  if (sub == 7) return body_part_node(context, thread, pc, caller);
  if (sub == 9) return fighter_state(context, thread, pc, caller);
  if (sub == 11) return target_reach(context, thread, pc, caller);
  if (sub == 15 || sub == 16) return input_bits(context, thread, pc, sub, caller);
  if (sub != 6 && sub != 8 && sub != 10 && sub != 21 && sub != 24 && sub != 40 && sub != 41) {
    return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 32");
  }
  const int operands = sub >= 40 ? 3 : sub >= 21 ? 1 : 2;
  const Instr in = fetch(context, thread, pc, caller, operands);
  FighterObject* f = fighter_at(in.cells[sub == 8 ? 1 : 0]);
  switch (sub) {
    case 6: {
      const SdkVec3 point = eft_cmd::vector_at(in.cells[1]);
      EftCmdSetResults(thread, static_cast<uint32_t>(EftNearestBodyPart(f, &point)), caller);
      break;
    }
    case 8: {  // airborne and not yet falling
      const uint32_t s3 = f != nullptr ? f->status[3] : 0;
      const bool rising = *in.cells[0] != 0 && f != nullptr && (s3 & (kAirborne | kFalling)) == kAirborne &&
                          (f->status[0] & kStatus0Bit8) == 0;
      EftCmdSetResults(thread, rising, caller);
      break;
    }
    case 10: move_to(f, in.cells[1]); break;
    case 21: {
      const uint32_t* motion = f != nullptr ? EftAddress(f->side_record) : nullptr;
      EftCmdSetResults(thread, motion != nullptr ? motion[7] : 0, caller);
      break;
    }
    case 24: {
      const int32_t window = f != nullptr ? static_cast<int32_t>(f->attack_set.active_time) : -1;
      EftCmdSetResults(thread, static_cast<uint32_t>(window), caller);
      break;
    }
    default: count(f, *in.cells[1], sub == 40 ? 3 : 7, in.cells[2], thread, caller);
  }
  return in.next;
}

}  // namespace eft_cmd
