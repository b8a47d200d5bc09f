// Group 80: the stage's script interface. Loading and releasing the stage, its object's
// words and change requests, the fighters' tint by the stage light, fog, the stage bounds,
// where models and points stand against boxes, ranges and angle sectors, and the stage's
// drawing hooks; the rows that animate models are in seq_cmd_stage_models.cpp.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_for_each.h"
#include "fighters/stage_arena.h"
#include "fighters/stage_object.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "script/seq_stage_rows.h"
#include "sdk/gu.h"

namespace {

// Either bit alone is enough: forced() asks whether any of the two is set, not both.
constexpr uint32_t kForcedOutside = 0x10 | 0x20;  // stage object flags
constexpr uint32_t kKeepsFog = 0x08;
constexpr uint32_t kRuleBit27 = 1u << 27;
// Either of the two round flags keeps the fog, as the test is for a nonzero result.
constexpr uint32_t kRulesKeepFog = 0x800000 | 0x400;
constexpr uint32_t kSideBit7 = 0x80;
constexpr uint32_t kFogKeeperStatus7 = 0x10000000, kFogStatus0 = 0x8000;
// What selector 2 of position_test leaves in r21. The forced answer in r19 differs from it only in
// the top byte, which is then 0xFF.
constexpr uint32_t kNoColour = 0x00FFFFFF;
constexpr uint32_t kLinkOffset = 11052;  // the fighter word the link resets clear
constexpr uint32_t kHookBound = 176;
constexpr int32_t kDrawFull = 2, kDrawSimple = 0;
constexpr int32_t kBoxes = 2;

// Null while there is no stage, so every caller tests the pointer before it reads a field.
StageObject* current_stage() { return reinterpret_cast<StageObject*>(GameBattle.stage_object); }

// Position tests report the outside result whatever they find while the stage says so.
bool forced() {
  // With no stage nothing is forced, and the tests give their true result.
  const StageObject* stage = current_stage();
  return stage != nullptr && (stage->flags & kForcedOutside) != 0;
}

// r21 the test's result, r19 the forced one when forced.
void set_test(SeqThread* thread, uint32_t result, uint32_t when_forced) {
  // r21 gets the true outcome even when r19 is overridden, so a script can still tell a real hit
  // from a forced one.
  thread->r[kSeqCondition] = result;
  thread->r[kSeqResult] = forced() ? when_forced : result;
}

// Takes off one turn at most: 530 becomes 170, 360 stays 360, and a negative angle is left as it
// is. Callers must therefore pass angles less than two turns.
float reduced(float degrees) { return degrees > 360.0f ? degrees - 360.0f : degrees; }

// `from` and `to` are offsets in degrees from `base`, and both ends are exclusive. Adding 180
// moves angles of -180 to 180 into 0 to 360; the sector may still run past either end, so the
// angle is also tried one turn lower and one turn higher. With base 170, from -30, to 30 and a
// -170, `at` is 10 and the sector 320 to 380: the plain test fails, but 10 + 360 = 370 lies
// inside.
bool angle_in_sector(float a, float base, float from, float to) {
  const float at = reduced(a + 180.0f), centre = reduced(base + 180.0f);
  const float lo = centre + from, hi = centre + to;
  if (lo < at && at < hi) return true;
  if (lo < 0.0f && lo < at - 360.0f && at - 360.0f < hi) return true;
  return hi > 360.0f && lo < 360.0f + at && 360.0f + at < hi;
}

// One axis out of range is enough. A point exactly on a face counts as inside, and a box whose min
// exceeds its max on some axis has every point outside.
bool point_outside_box(const SdkVec3& min, const SdkVec3& max, const SdkVec3& p) {
  return p.x < min.x || p.y < min.y || p.z < min.z || p.x > max.x || p.y > max.y || p.z > max.z;
}


SdkVec3 root_of(ModelInstance* model) {
  SdkVec3 root;
  MdlGetRootPos(model, &root);
  return root;
}

// Does no work but finding where the operands end, so that the thread goes on at the next command.
// An arg other than 1 or 2 is taken as four operands, so a row with another count needs a branch
// of its own here.
uint32_t* operands_only(const SeqCmd& cmd) {
  if (cmd.arg == 1) {
    uint32_t* op = nullptr;
    return SeqOp1(cmd, &op);
  }
  if (cmd.arg == 2) return SeqOperands<2>(cmd).next;
  return SeqOperands<4>(cmd).next;
}
// A and B, then one inline word.
uint32_t* skip_word(const SeqCmd& cmd) { return cmd.pc + 2; }
// Steps over one operand and the inline word behind it; no result is set, so the script's
// registers keep what they held.
uint32_t* probe_word(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op) + 1;
}
uint32_t* skip_text(const SeqCmd& cmd) { return SeqSkipText(SeqOperands<2>(cmd).next); }

// The name is text stored in the script itself, directly behind the two operands. The return must
// skip that text, or its characters would be run as commands.
uint32_t* load(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const char* name = reinterpret_cast<const char*>(ops.next);
  SeqSetResult(cmd.thread, SeqWordOf(StgLoad(name, SeqInt(ops.op[0]), SeqInt(ops.op[1]))));
  return SeqSkipText(ops.next);
}
// StgUnload takes no arguments; the two operands are read only to find the next command.
uint32_t* release(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  StgUnload();
  return ops.next;
}

// The values are the selector words written in scripts, so their order must not change.
enum FlagOp : int32_t { kAssign, kOr, kAnd, kAndNot, kTest };
// Operand A is the object, B the mask, and the selector is the inline word after them. The result
// is the whole new flag word, except for kTest, which gives the masked bits and not 0 or 1. With
// flags 0x30 and mask 0x10, kAndNot leaves and returns 0x20, while kTest returns 0x10 and changes
// nothing.
uint32_t* object_flags(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  auto* object = SeqObject<StageObject>(cmd, ops.op[0]);
  const uint32_t mask = *ops.op[1];
  // A reference, so the cases write to the object itself and the result set after the switch is
  // the updated word.
  uint32_t& flags = object->flags;
  switch (selector) {
    case kAssign: flags = mask; break;
    case kOr: flags |= mask; break;
    case kAnd: flags &= mask; break;
    case kAndNot: flags &= ~mask; break;
    case kTest: SeqSetResult(cmd.thread, flags & mask); return in.at;
    // An unknown selector leaves the flags alone and gives 0, and the command is still stepped
    // over in full.
    default: SeqSetResult(cmd.thread, 0); return in.at;
  }
  SeqSetResult(cmd.thread, flags);
  return in.at;
}
uint32_t* team_sum(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(StgFighterRecordSum(SeqInt(ops.op[0]), 0, *ops.op[1])));
  return ops.next;
}
// On: the fighters tinted before take the stage light; off: this frame's marks go.
uint32_t* stage_tint(const SeqCmd& cmd) {
  // The two operands are only stepped over; the inline word decides, and any nonzero value is
  // passed on as 1.
  SeqInline in{SeqOperands<2>(cmd).next};
  StgTintRestore(in.word() != 0 ? 1 : 0);
  return in.at;
}
uint32_t* distance_tint(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  // The far distance comes first in the script. Separate initialisers run left to right; reading
  // both inside the call's argument list would leave their order open.
  const float far = in.real(), near = in.real();
  // Each colour fills one script word and is passed as a pointer to its four bytes in place, so
  // the bytes keep their memory order.
  const auto* colour_a = reinterpret_cast<const uint8_t*>(in.at++);
  const auto* colour_b = reinterpret_cast<const uint8_t*>(in.at++);
  StgTintByDistance(colour_a, colour_b, SeqVecAt(op), far, near);
  return in.at;
}
uint32_t* set_value(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  StgSetValue(reinterpret_cast<StageObject*>(*ops.op[0]), SeqInt(ops.op[1]));
  return ops.next;
}
// The answer comes from the camera alone; neither operand has any influence on it.
uint32_t* direction(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(StgCameraOctant()));
  return ops.next;
}

// Selector 0 the angle sector, 1 a model's root against a box, 2 a fixed answer, 3 a point
// against a box (r21 kept, never forced).
uint32_t* position_test(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  // The selectors take different numbers of further operands, so each case moves `next` on by its
  // own count.
  uint32_t* next = in.at;
  uint32_t* c = nullptr;
  uint32_t* d = nullptr;
  switch (selector) {
    case 0: {
      // The inner call runs first and reads C; D is then read from where C ended.
      next = SeqOpNext(cmd, &d, SeqOpNext(cmd, &c, next));
      const bool in_sector = angle_in_sector(SeqFloat(ops.op[0]), SeqFloat(ops.op[1]), SeqFloat(c), SeqFloat(d));
      set_test(cmd.thread, in_sector ? 1 : 0, 1);
      return next;
    }
    case 1: {
      // Operand A is the model, B points to the box's minimum corner and C to its maximum.
      next = SeqOpNext(cmd, &c, next);
      const bool outside = point_outside_box(*SeqVecAt(ops.op[1]), *SeqVecAt(c),
                                             root_of(SeqObject<ModelInstance>(cmd, ops.op[0])));
      set_test(cmd.thread, outside ? 1 : 0, 1);
      return next;
    }
    case 2: {
      // Three more operands are read into the same pointer only to be stepped over; the answer
      // depends on none of them.
      for (int i = 0; i < 3; ++i) next = SeqOpNext(cmd, &c, next);
      set_test(cmd.thread, kNoColour, 0xFFFFFFFFu);
      return next;
    }
    case 3: {
      next = SeqOpNext(cmd, &c, next);
      cmd.thread->r[kSeqResult] = point_outside_box(*SeqVecAt(ops.op[1]), *SeqVecAt(c), *SeqVecAt(ops.op[0])) ? 1 : 0;
      return next;
    }
    // An unknown selector consumes just the two operands and the selector word, and leaves r19 and
    // r21 unchanged.
    default: return next;
  }
}

uint32_t* set_model_word(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  StgSetModel(reinterpret_cast<StageObject*>(*ops.op[0]), *ops.op[1]);
  return ops.next;
}
// The cleared value is all ones, not zero. The second parameter is unused and is there to fit the
// ChrForEach callback.
void reset_link(FighterObject* fighter, uint32_t) {
  const uint32_t none = 0xFFFFFFFFu;
  memcpy(reinterpret_cast<uint8_t*>(fighter) + kLinkOffset, &none, sizeof none);
}
uint32_t* reset_links(const SeqCmd& cmd) {
  ChrForEach(reset_link, 0);
  return cmd.pc + 1;
}
uint32_t* reset_one_link(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  // A zero operand means no fighter and is passed over.
  if (auto* fighter = reinterpret_cast<FighterObject*>(*op)) reset_link(fighter, 0);
  return next;
}
// Shares the operand reading between rows that call one function on a stage object; whatever the
// function returns is dropped, so the script gets no result.
template <int32_t (*fn)(StageObject*)>
uint32_t* on_stage_operand(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  fn(reinterpret_cast<StageObject*>(*op));
  return next;
}
// Gives StgEventReset the int32_t return that on_stage_operand's template parameter demands.
int32_t reset_change(StageObject* stage) {
  StgEventReset(stage);
  return 0;
}
// The sense is inverted: 1 means the flag is not set.
uint32_t* rule_bit27_clear(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, (GameBattle.round_flags & kRuleBit27) == 0 ? 1 : 0);
  return cmd.pc + 1;
}
uint32_t* broadcast(const SeqCmd& cmd) {
  // The code is stored before the broadcast so that it is already in place while tasks receive the
  // message.
  GameSysWork.kill_code = cmd.pc[1];
  TaskBroadcast(kStageEventMessage);
  return cmd.pc + 2;
}
// The operands are read before the stage is looked up, so without a stage the request is dropped
// and the script still goes on at the right word.
uint32_t* request_change(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  if (StageObject* stage = current_stage()) {
    StgEventRequest(stage, SeqInt(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]));
  }
  return ops.next;
}

// `user` carries the address of fog_kept's two-word array. The bits are ORed in, so after the walk
// each word tells whether at least one fighter had its bit.
void any_status(FighterObject* fighter, uint32_t user) {
  auto& found = *reinterpret_cast<uint32_t(*)[2]>(user);
  found[0] |= fighter->status[kFighterStatus532] & kFogStatus0;
  found[1] |= fighter->status[kFighterStatus560] & kFogKeeperStatus7;
}
// Fog off is refused while a fighter asks for it and the rules or the stage keep it.
bool fog_kept() {
  uint32_t found[2] = {0, 0};
  ChrForEach(any_status, SeqWordOf(found));
  // A single fighter with the second bit lets the fog go off, whatever the rules or the stage say.
  // With round flag 0x400 and one fighter holding 0x8000 the fog is kept; once any fighter also
  // holds 0x10000000 it is not.
  if (found[1] != 0 || found[0] == 0) return false;
  const StageObject* stage = current_stage();
  return (GameBattle.round_flags & kRulesKeepFog) != 0 || (stage != nullptr && (stage->flags & kKeepsFog) != 0);
}
// Switching on is unconditional. Switching off may be refused, and the script gets no result to
// tell it so.
uint32_t* fog_switch(const SeqCmd& cmd) {
  if (cmd.pc[1] != 0) {
    gu_enable(GU_FOG);
  } else if (!fog_kept()) {
    gu_disable(GU_FOG);
  }
  return cmd.pc + 2;
}
// Compares the id and the kind given as two inline words; both must match, and without a stage the
// answer is 0.
uint32_t* stage_is(const SeqCmd& cmd) {
  const auto id = static_cast<int32_t>(cmd.pc[1]), kind = static_cast<int32_t>(cmd.pc[2]);
  const StageObject* stage = current_stage();
  SeqSetResult(cmd.thread, stage != nullptr && stage->stage_id == id && stage->event_kind == kind ? 1 : 0);
  return cmd.pc + 3;
}
uint32_t* bounds_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t index = in.word();
  // Checked ahead of both setters because the index chooses the box they write; only 0 and 1 are
  // accepted.
  if (index < 0 || index >= kBoxes) SeqFatal(cmd.context, cmd.pc, "arena box index above 1");
  StgSetBoundsMin(index, SeqVecAt(ops.op[0]));
  StgSetBoundsMax(index, SeqVecAt(ops.op[1]));
  return in.at;
}
// Mode 2 draws in full and mode 0 the simple way; any other mode, or a null model, draws nothing.
// The third operand is read only to be stepped over.
uint32_t* model_op(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  auto* model = reinterpret_cast<ModelInstance*>(*ops.op[0]);
  const int32_t mode = SeqInt(ops.op[1]);
  if (model == nullptr) return ops.next;
  if (mode == kDrawFull) MdlDraw(model);
  if (mode == kDrawSimple) MdlDrawSimple(model);
  return ops.next;
}
uint32_t* hide_object(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  StgMarkEffect(SeqObject<StageObject>(cmd, op));
  return next;
}
uint32_t* record_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(StgEffectObject()));
  return cmd.pc + 1;
}
// The maximum corner kept aside for the stage script's later reads.
SdkVec3 saved_arena_point;
uint32_t* arena_max_save(const SeqCmd& cmd) {
  saved_arena_point = *StgGetArenaCorner(1);
  return cmd.pc + 1;
}
uint32_t* model_draw(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  if (auto* model = reinterpret_cast<ModelInstance*>(*op)) MdlDraw(model);
  return next;
}
// The whole word is tested, so any nonzero operand counts as on, not just 1.
uint32_t* side_bit7_set(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  if (*op != 0) {
    BattleSideFlagsSetBit7();
  } else {
    BattleSideFlagsClearBit7();
  }
  return next;
}
uint32_t* side_bit7_get(const SeqCmd& cmd) {
  // Reduces the masked bit, 0x80, to a plain 1 for the script.
  SeqSetResult(cmd.thread, (GameBattle.side_flags & kSideBit7) != 0 ? 1 : 0);
  return cmd.pc + 1;
}
// The stage hook returns nothing; its result is 0.
uint32_t* hook_result(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, 0);
  return cmd.pc + 1;
}
uint32_t* bounds_assert(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // It is the address of operand B that is compared, not its value, against the address held in A
  // plus 176; exactly 176 still passes. The sum is made in 64 bits because a base such as
  // 0xFFFFFFF0 would wrap to 0xA0 in 32 bits and fail wrongly.
  if (uint64_t{SeqWordOf(ops.op[1])} > uint64_t{*ops.op[0]} + kHookBound) {
    SeqFatal(cmd.context, cmd.pc, "operand past the stage hook's record");
  }
  return ops.next;
}
// The box is six inline floats, minimum corner first, where selector 1 of position_test takes its
// corners through operands.
uint32_t* outside_box(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const SdkVec3 min = in.vec(), max = in.vec();
  set_test(cmd.thread, point_outside_box(min, max, root_of(SeqObject<ModelInstance>(cmd, op))) ? 1 : 0, 1);
  return in.at;
}
// The row's arg is the axis of the root tested: 0 x, 1 y, 2 z.
uint32_t* outside_range(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const float lo = in.real(), hi = in.real();
  const SdkVec3 root = root_of(SeqObject<ModelInstance>(cmd, op));
  const float at = cmd.arg == 0 ? root.x : cmd.arg == 1 ? root.y : root.z;
  // Both ends belong to the range: with lo -5 and hi 5, a root at 5 gives 0 and one at 5.5 gives
  // 1.
  set_test(cmd.thread, at < lo || at > hi ? 1 : 0, 1);
  return in.at;
}
// The operand is the angle; base, from and to follow inline in that order. When forced the answer
// is 1, which here reads as inside the sector, whereas the box and range rows' forced 1 means
// outside. The unforced outcome is not kept separately.
uint32_t* in_sector(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const float base = in.real(), from = in.real(), to = in.real();
  const bool inside = angle_in_sector(SeqFloat(op), base, from, to);
  SeqSetResult(cmd.thread, forced() || inside ? 1 : 0);
  return in.at;
}
uint32_t* update_parts(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  MdlUpdateParts(SeqObject<ModelInstance>(cmd, ops.op[0]), *ops.op[1]);
  return ops.next;
}

// The arg of the rows that only read is their operand count (1, 2 or 4).
constexpr SeqSubRow kStageRows[] = {
    {0x00, 0, load},                {0x01, 0, release},               {0x02, 2, operands_only},
    {0x03, 4, operands_only},       {0x06, 0, object_flags},          {0x07, 0, team_sum},
    {0x08, 0, stage_tint},          {0x09, 0, distance_tint},         {0x0C, 0, set_value},
    {0x0D, 0, direction},           {0x0E, 0, position_test},         {0x0F, 2, operands_only},
    {0x10, 2, operands_only},       {0x11, 2, operands_only},         {0x12, 2, operands_only},
    {0x13, 2, operands_only},       {0x14, 0, probe_word},            {0x15, 0, set_model_word},
    {0x16, 0, reset_links},         {0x17, 1, operands_only},         {0x18, 0, reset_one_link},
    {0x19, 0, on_stage_operand<StgEventTake>},                        {0x1A, 0, on_stage_operand<reset_change>},
    {0x1B, 0, rule_bit27_clear},    {0x1C, 0, broadcast},             {0x1D, 0, skip_text},
    {0x1E, 0, request_change},      {0x1F, 0, fog_switch},            {0x20, 0, stage_is},
    {0x21, 0, bounds_set},          {0x22, 0, skip_word},             {0x23, 0, skip_word},
    {0x24, 0, model_op},            {0x25, 0, hide_object},           {0x26, 0, record_get},
    {0x27, 0, arena_max_save},      {0x28, 1, operands_only},         {0x29, 1, operands_only},
    {0x2A, 0, model_draw},          {0x2B, 0, side_bit7_set},         {0x2C, 0, side_bit7_get},
    {0x32, 0, hook_result},         {0x64, 2, operands_only},         {0x65, 0, bounds_assert},
    {0x66, 1, operands_only},       {0x67, 2, operands_only},         {0x78, 0, outside_box},
    {0x79, 0, outside_range},       {0x7A, 1, outside_range},         {0x7B, 2, outside_range},
    {0x7C, 0, in_sector},           {0x82, 0, SeqStops},              {0x83, 0, SeqStops},
    {0x84, 0, SeqStops},            {0x96, 0, SeqStageLayerScroll},   {0x97, 0, update_parts},
    {0x98, 0, SeqStageMaterialPulse},                                 {0x99, 0, SeqStageLayerRotate},
    {0x9A, 0, SeqStageLayerSheet},  {0x9B, 0, SeqStageLayerOffsetInline},
    {0x9C, 0, SeqStageLayerOffsetOperands},                           {0x9D, 0, SeqStageMeshOffset},
    {0x9E, 0, SeqStageNodeScaleLerp},
    {0xA0, kStageRefresh, SeqStageModelEdit},                         {0xA1, kStageNodeSet, SeqStageModelEdit},
    {0xA2, kStageNodeAdd, SeqStageModelEdit},                         {0xA3, kStageNodeRotate, SeqStageModelEdit},
};
// Built at compile time from the rows, so a new command needs only an entry in kStageRows with its
// number, arg and handler.
constexpr SeqSubTable kStageTable = SeqSubTableOf(kStageRows);

}  // namespace

// The group's only entry point, with C linkage; the handlers defined above are local to this file
// and are reached through the table.
extern "C" uint32_t* SeqGroupStage(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kStageTable, context, thread, pc);
}
