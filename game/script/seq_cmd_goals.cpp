// Groups 66 and 67: the two sides' state records with their score values, and the goal
// conditions of the goal battles (lists, conditions and their values, the success limit), with
// the computer players' strength handicaps, the two points near the arena's edge and the
// random roster the goal screens show.
#include "battle/battle_handicaps.h"
#include "battle/battle_state.h"
#include "battle/goal_edge_points.h"
#include "battle/goal_list.h"
#include "battle/random_roster.h"
#include "battle/side_state.h"
#include "core/base/sys_work.h"
#include "script/seq_commands.h"

namespace {

int32_t op_int(const uint32_t* operand) { return SeqInt(operand); }

// ---- group 66: side states

constexpr int32_t kSides = 2;
constexpr int32_t kScoreByBattle = 5, kScoreByTime = 4;

SideResult& side_of(const SeqCmd& cmd, const uint32_t* operand) {
  const int32_t side = op_int(operand);
  if (side < 0 || side >= kSides) SeqFatal(cmd.context, cmd.pc, "side outside 0-1");
  return GameBattle.side_results[side];
}

uint32_t* sides_reset(const SeqCmd& cmd) {
  SideStateInit();
  return cmd.pc + 1;
}

uint32_t* side_state(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  SideStateSet(op_int(o.op[0]), op_int(o.op[1]));
  return o.next;
}

uint32_t* sides_sync(const SeqCmd& cmd) {
  SideStateTick();
  return cmd.pc + 1;
}

// The side's score value: the battle counter in game mode 5, the side's time in game mode 4.
uint32_t* side_take_score(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SideResult& side = side_of(cmd, o.op[0]);
  if (GameBattle.game_mode == kScoreByBattle) {
    side.score_copies[0] = GameBattle.battle_counter;
  } else if (GameBattle.game_mode == kScoreByTime) {
    side.score_copies[0] = GameBattle.scores[op_int(o.op[0])].time;
  }
  return o.next;
}

uint32_t* side_score(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(side_of(cmd, o.op[0]).score_copies[0]));
  return o.next;
}

constexpr SeqSubRow kSideRows[] = {
    {0, 0, sides_reset}, {1, 0, side_state}, {2, 0, sides_sync}, {3, 0, side_take_score}, {4, 0, side_score},
};
constexpr SeqSubTable kSideTable = SeqSubTableOf(kSideRows);

// ---- group 67: goals

// A condition record named by operand A, or null (which the record's calls ignore); a record
// must lie in user memory.
GoalCondition* condition_of(const SeqCmd& cmd, const uint32_t* operand) {
  if (*operand != 0) SeqCheckBytes(cmd, *operand, sizeof(GoalCondition));
  return reinterpret_cast<GoalCondition*>(*operand);
}

// No operand (arg: which call; the answer, where there is one, into r19 and r21).
enum NoOperand : uint8_t { kReset, kEvaluate, kClear, kEdgePoints, kFirstCount };

uint32_t* no_operand(const SeqCmd& cmd) {
  switch (cmd.arg) {
    case kReset: GoalStateReset(); break;
    case kEvaluate: SeqSetResult(cmd.thread, static_cast<uint32_t>(GoalEvaluate())); break;
    case kClear: GoalStateClear(); break;
    case kEdgePoints:
      GoalEdgePoints(reinterpret_cast<SdkVec3*>(&GameSysWork.goal_markers[0]),
                     reinterpret_cast<SdkVec3*>(&GameSysWork.goal_markers[1]));
      break;
    default: SeqSetResult(cmd.thread, static_cast<uint32_t>(GoalGetFirstCount())); break;
  }
  return cmd.pc + 1;
}

uint32_t* goal_condition(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(GoalAdd(op_int(o.op[0]), op_int(o.op[1]))));
  return o.next;
}

uint32_t* success_limit(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  GameBattle.goals.success_limit = op_int(o.op[0]);
  return o.next;
}

uint32_t* set_required(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  GoalSetRequired(condition_of(cmd, o.op[0]), op_int(o.op[1]));
  return o.next;
}

// The word at A = B: an aligned word of user memory, nothing for a null A.
uint32_t* store_through(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const uint32_t address = *o.op[0];
  if (address == 0) return o.next;
  if ((address & 3) != 0) SeqFatal(cmd.context, cmd.pc, "store to an unaligned word");
  SeqCheckBytes(cmd, address, 4);
  *SeqAddress(address) = *o.op[1];
  return o.next;
}

uint32_t* set_value(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  GoalSetParam(condition_of(cmd, o.op[0]), op_int(o.op[1]), op_int(o.op[2]));
  return o.next;
}

uint32_t* set_factor(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  GoalSetFloatParam(condition_of(cmd, o.op[0]), op_int(o.op[1]), SeqFloat(o.op[2]));
  return o.next;
}

uint32_t* handicap(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  CpuHandicapSet(op_int(o.op[0]), op_int(o.op[1]), op_int(o.op[2]));
  return o.next;
}

// The roster of the goal screens, drawn afresh; the inline word keeps player 1's first.
uint32_t* roster_draw(const SeqCmd& cmd) {
  SeqInline in{cmd.pc + 1};
  RosterBuild(in.word() != 0 ? 1 : 0);
  return in.at;
}

uint32_t* roster_notice(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t i = op_int(o.op[0]);
  if (i < 0 || i >= kRosterEntries) SeqFatal(cmd.context, cmd.pc, "roster entry outside 0-11");
  RosterPick(i);
  return o.next;
}

constexpr SeqSubRow kGoalRows[] = {
    {0, kReset, no_operand},     {1, kEvaluate, no_operand}, {2, kClear, no_operand},
    {3, 0, goal_condition},      {4, 0, success_limit},      {5, 0, set_required},
    {6, 0, store_through},       {7, 0, set_value},          {8, 0, set_factor},
    {9, 0, handicap},            {10, kEdgePoints, no_operand}, {11, 0, roster_draw},
    {12, 0, roster_notice},      {13, kFirstCount, no_operand},
};
constexpr SeqSubTable kGoalTable = SeqSubTableOf(kGoalRows);

}  // namespace

extern "C" uint32_t* SeqGroupSides(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSideTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupGoals(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kGoalTable, context, thread, pc);
}
