// Opcode 0: ending, waits, repeat blocks, jumps on the result register, computed jumps, the
// held, pause and stop queries and the waits and tests on motion frames.
#include "battle/battle_state.h"
#include "core/base/math_utils.h"
#include "core/spine/pause.h"
#include "effects/common/eft_rand.h"
#include "effects/script/eft_ops.h"
#include "fighters/chr_slots.h"
#include "render3d/motion/motion_player.h"

namespace {

uint32_t* yield() { return nullptr; }

void set_pc(const EftOp& op, const uint32_t* next) { EftReg(op, kEftPc) = static_cast<int32_t>(EftWordOf(next)); }

uint32_t* end_instance(const EftOp& op) {
  op.instance->state = kEftScriptEnding;
  for (int32_t i = 0; i < op.instance->thread_count; ++i) {
    int32_t* r = op.instance->threads[i]->r;
    r[kEftPc] = r[kEftFrameProgram] = r[kEftDrawProgram] = r[kEftRepeatStart] = 0;
  }
  return yield();
}

uint32_t* end_thread(const EftOp& op) {
  EftReg(op, kEftPc) = EftReg(op, kEftRepeatStart) = 0;
  if (op.pc[1] == 0) EftReg(op, kEftFrameProgram) = EftReg(op, kEftDrawProgram) = 0;
  bool any = false;
  for (int32_t i = 0; i < op.instance->thread_count; ++i) any = any || op.instance->threads[i]->r[kEftPc] != 0;
  if (!any) op.instance->state = kEftScriptEnding;
  return yield();
}

uint32_t* stay(const EftOp&) { return yield(); }

uint32_t* wait_frames(const EftOp& op, const uint32_t* next, int32_t frames) {
  set_pc(op, next);
  EftReg(op, kEftWait) = frames * 256;
  return yield();
}

uint32_t* wait_one(const EftOp& op) {
  set_pc(op, op.pc + 1);
  return yield();
}

uint32_t* wait_operand(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  return wait_frames(op, next, EftInt(x));
}

uint32_t* wait_word(const EftOp& op) { return wait_frames(op, op.pc + 2, static_cast<int32_t>(op.pc[1])); }

// One run of the body's n instructions from `body`: the word after it, or, when an instruction
// jumped (cleared r25), that instruction's result with `left` set; null when it yielded. A
// pass of an empty body counts as an instruction, so that a huge count ends at the budget.
uint32_t* run_body(const EftOp& op, uint32_t* body, uint32_t n, bool* left) {
  if (n == 0 && !EftBudgetCharge(op.instance)) return nullptr;
  uint32_t* at = body;
  for (uint32_t k = 0; k < n && at != nullptr; ++k) {
    at = EftRunOp(op.instance, op.thread, at);
    if (EftReg(op, kEftRepeatStart) == 0) {
      EftReg(op, kEftRepeatCount) = 0;
      *left = true;
      return at;
    }
  }
  return at;
}

uint32_t* repeat(const EftOp& op) {
  uint32_t* count = nullptr;
  uint32_t* interval = nullptr;
  uint32_t* n_word = EftOp2(op, &count, &interval);
  uint32_t* body = n_word + 1;
  EftReg(op, kEftRepeatStart) = static_cast<int32_t>(EftWordOf(op.pc));
  int32_t& left_count = EftReg(op, kEftRepeatCount);
  if (left_count == 0) left_count = EftInt(count);
  if (left_count <= 0) {
    EftScriptFault(op.instance, "repeat block of no runs");
    return nullptr;
  }
  const int32_t frames = EftInt(interval);
  bool left = false;
  if (frames == 0) {
    uint32_t* after = nullptr;
    for (; left_count > 0; --left_count) {
      after = run_body(op, body, *n_word, &left);
      if (left || after == nullptr) return after;
    }
    return after;
  }
  uint32_t* after = run_body(op, body, *n_word, &left);
  if (left || after == nullptr) return after;
  left_count -= 1;
  return wait_frames(op, left_count == 0 ? after : op.pc, frames);
}

uint32_t* leave_repeat(const EftOp& op) {
  EftReg(op, kEftRepeatStart) = EftReg(op, kEftRepeatCount) = 0;
  return op.pc + 1;
}

uint32_t* start_thread(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* label = EftOp1(op, &x);
  const int32_t index = EftInt(x);
  if (index < 0 || index >= op.instance->thread_count) {
    EftScriptFault(op.instance, "thread outside the instance");
    return nullptr;
  }
  int32_t* r = op.instance->threads[index]->r;
  r[kEftPc] = static_cast<int32_t>(EftWordOf(EftLabel(op.instance, label)));
  r[kEftWait] = 0;
  return label + 1;
}

uint32_t* wait_run_counter(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  return static_cast<uint32_t>(op.instance->run_counter) < *x ? yield() : next;
}

uint32_t* query(const EftOp& op) {
  const int32_t pause = GamePause.value;
  switch (op.pc[1]) {
    case 0: EftSetResults(op, EftScriptHeld(op.instance->owner, op.instance->flags)); break;
    case 1: EftSetResults(op, pause); break;
    case 2: EftSetResults(op, pause == kPauseValuePaused); break;
    case 3: EftSetResults(op, pause != 0 && pause < 9); break;
    case 4: EftSetResults(op, BtlAnyHitStop() != 0); break;
    default: break;
  }
  return op.pc + 2;
}

// Jumps by the result register: the row's argument names the test.
enum JumpTest : uint8_t { kAlways, kZero, kNonZero, kPositive, kNotNegative, kNegative, kNotPositive };

uint32_t* jump_on_result(const EftOp& op) {
  const int32_t v = EftReg(op, kEftResult);
  const bool taken[] = {true, v == 0, v != 0, v > 0, v >= 0, v < 0, v <= 0};
  return EftJumpIf(op, taken[op.arg], op.pc + 1);
}

uint32_t* count_down(const EftOp& op) {
  int32_t& r23 = EftReg(op, kEftCountdown);
  uint32_t* label = op.pc + 1;
  if (r23 < 0) return EftLabel(op.instance, label);
  r23 -= 1;
  return r23 != 0 ? EftLabel(op.instance, label) : label + 1;
}

// The label in the second word of pair `pick` of the n pairs at `pairs`; a pick outside them
// goes on after the pairs.
uint32_t* pick_pair(const EftOp& op, uint32_t* pairs, uint32_t n, int32_t pick) {
  if (pick < 0 || static_cast<uint32_t>(pick) >= n) return pairs + 2 * n;
  return EftJump(op, pairs + 2 * pick + 1);
}

uint32_t* computed_jump(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* n_word = EftOp1(op, &x);
  return pick_pair(op, n_word + 1, *n_word, EftInt(x));
}

uint32_t* random_jump(const EftOp& op) {
  const uint32_t n = op.pc[1];
  const int32_t pick = static_cast<int32_t>(n) > 0 ? EftRandInt(0, static_cast<int32_t>(n)) : -1;
  return pick_pair(op, op.pc + 2, n, pick);
}

uint32_t* jump_to_held(const EftOp& op) {
  uint32_t* x = nullptr;
  EftOp1(op, &x);
  EftReg(op, kEftRepeatStart) = 0;
  return EftAddress(*x);
}

// The motion player that plays a model: the one of the battle object whose model it is (the
// object slots in order); null for a null model or one no object plays.
const MotionPlayer* model_player(uint32_t model) {
  if (model == 0) return nullptr;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* object = ChrGetBySlot(slot);
    if (object != nullptr && object->model == model && object->side_record != 0) {
      return reinterpret_cast<const MotionPlayer*>(EftAddress(object->side_record));
    }
  }
  return nullptr;
}

// The motion frames of A (a model, or a motion player itself for kWaitPlayer) against frame
// B: the row's argument picks what follows. Without a motion player A counts as absent.
enum MotionTest : uint8_t { kWaitFrames, kWaitPlayer, kReached, kReachedIfPlayed, kFramesInto };

uint32_t* motion_frames(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const MotionPlayer* player =
      op.arg == kWaitPlayer ? reinterpret_cast<const MotionPlayer*>(EftAddress(*a)) : model_player(*a);
  const int32_t frames = player != nullptr ? frames_from_seconds(player->time) : 0;
  switch (op.arg) {
    case kWaitFrames:
    case kWaitPlayer:
      if (player != nullptr && frames < EftInt(b)) return yield();
      break;
    case kReached: EftSetResults(op, player != nullptr && frames >= EftInt(b)); break;
    case kReachedIfPlayed:
      if (player != nullptr) EftSetResults(op, frames >= EftInt(b));
      break;
    default:
      if (player != nullptr) *b = static_cast<uint32_t>(frames);
      break;
  }
  return next;
}

// r27 = r28 = 1 while fighter X stands stopped or in hit-stop.
uint32_t* fighter_stopped(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const auto* fighter = reinterpret_cast<const FighterObject*>(EftAddress(*x));
  EftSetResults(op, fighter != nullptr && (fighter->stop_counter > 0 || fighter->hit_stop > 0));
  return next;
}

constexpr EftSubRow kRows[] = {
    {0, 0, end_instance},
    {1, 0, end_thread},
    {2, 0, stay},
    {3, 0, wait_one},
    {4, 0, wait_operand},
    {5, 0, wait_word},
    {6, 0, repeat},
    {7, 0, leave_repeat},
    {8, 0, start_thread},
    {10, 0, wait_run_counter},
    {11, 0, query},
    {12, kAlways, jump_on_result},
    {13, kZero, jump_on_result},
    {14, kNonZero, jump_on_result},
    {15, kPositive, jump_on_result},
    {16, kNotNegative, jump_on_result},
    {17, kNegative, jump_on_result},
    {18, kNotPositive, jump_on_result},
    {19, kNegative, jump_on_result},
    {20, kNotNegative, jump_on_result},
    {21, 0, count_down},
    {22, 0, computed_jump},
    {23, 0, random_jump},
    {24, 0, jump_to_held},
    {25, kWaitFrames, motion_frames},
    {26, kReached, motion_frames},
    {27, 0, fighter_stopped},
    {28, kReachedIfPlayed, motion_frames},
    {29, kFramesInto, motion_frames},
    {30, kWaitPlayer, motion_frames},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpControl(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
