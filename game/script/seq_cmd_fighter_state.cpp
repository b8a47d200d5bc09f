// Group 73: a fighter's vital state. Round and parameter resets, scripted damage, life and its
// floor, the gauge, the status slots, the gauge mode, the penalty level, the script floats and
// the queries the fighters' scripts ask about them.
#include "battle/battle_defeat.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/char_info.h"
#include "battle/hits/reaction_count.h"
#include "battle/hits/scripted_hit.h"
#include "battle/life_steal.h"
#include "battle/param_sets.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_reset_state.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "script/seq_commands.h"
#include "shared/hit_volume_set.h"

namespace {

constexpr int32_t kScriptFloats = 4;  // +724: the four factor bonuses
constexpr uint32_t kMarked = 0x1000000;  // +532

// An object operand is the object's address held in a 32-bit word, so a zero word gives a null
// pointer. The cast tests nothing: some handlers check for null themselves, others pass the
// pointer straight on.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
// Copies the bit pattern without converting the number, so 1.0f travels as 0x3F800000 and not as
// 1.
uint32_t word_of(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The owners' operations on (fighter, integer B), by the row's value.
using FighterIntOp = void (*)(FighterObject*, int32_t);
// The order here must match the enum below, because a row's value is used directly as the index.
constexpr FighterIntOp kFighterIntOps[] = {
    ChrResetState,
    ChrVitalsReset,
    ChrSelectParamSet,
    ChrSetLife,
    [](FighterObject* f, int32_t n) { ChrSetMaxLife(f, n); },
    BtlAddPendingDamage,
    ChrStatusReset,
    [](FighterObject* f, int32_t n) { ChrSetPenaltyLevel(f, n); },
    [](FighterObject* f, int32_t n) { ChrAddPenaltyLevel(f, n); },
    [](FighterObject* f, int32_t kind) { ChrStartGaugeMode(f, kind); },
};
// Positions in kFighterIntOps. Row 8 carries kSetLife, which is 3, and so reaches ChrSetLife; a
// new entry has to go at the same place in both lists.
enum : uint8_t { kResetState, kResetParams, kSelectParams, kSetLife, kSetMaxLife, kAddPending, kStatusReset,
                 kSetPenalty, kAddPenalty, kGaugeModeStart };

uint32_t* fighter_int(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The index has no range check, so kRows must pair this handler only with values from the enum
  // above.
  kFighterIntOps[cmd.arg](fighter_of(ops.op[0]), SeqInt(ops.op[1]));
  return ops.next;
}
// The gauge mode's start takes its kind from the inline word.
uint32_t* fighter_inline(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // Inline words follow the operands, and reading one moves in.at forward. Handlers that read them
  // therefore return in.at; ops.next would make the script resume on the inline word.
  SeqInline in{ops.next};
  kFighterIntOps[cmd.arg](fighter_of(ops.op[0]), in.word());
  return in.at;
}

using FighterOp = void (*)(FighterObject*);
// Paired by position with the enum below, so row 22, with value 2, runs ChrVitalsRestart.
constexpr FighterOp kFighterOps[] = {ChrEndGaugeMode, ChrCheckGaugeMode, ChrVitalsRestart};
enum : uint8_t { kGaugeModeEnd, kGaugeModeCheck, kGaugeModeClear };

uint32_t* fighter_only(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kFighterOps[cmd.arg](fighter_of(ops.op[0]));
  return ops.next;
}

uint32_t* script_damage(const SeqCmd& cmd) {
  const SeqOperands<5> ops(cmd);
  SeqInline in{ops.next};
  FighterObject* f = fighter_of(ops.op[0]);
  // Read before the null test so that the early return also lands past the inline word.
  const int32_t link = in.word();
  if (f == nullptr) return in.at;
  // A link word of 0 picks the holder field, and any other value picks grab_link.
  auto* holder = reinterpret_cast<FighterObject*>(link == 0 ? f->holder : f->grab_link);
  // The operands aren't passed in script order: operand 3 goes ahead of operand 2. Operand 2 is an
  // integer converted by value, so 30 becomes 30.0f, while operand 4 is read as a float already.
  BtlScriptedHit(holder, f, *ops.op[1], SeqInt(ops.op[3]), static_cast<float>(*ops.op[2]), SeqFloat(ops.op[4]));
  return in.at;
}

// Does nothing but step over its one operand, which keeps the script position right.
uint32_t* reserved(const SeqCmd& cmd) { return SeqOperands<1>(cmd).next; }

uint32_t* package_data(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The handlers that write fields through the pointer themselves fetch it with SeqObject, which
  // is also given the command, instead of the bare cast in fighter_of.
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  f->package_data = SeqWordOf(PkgDataPtr(cmd.context, static_cast<uint32_t>(in.word())));
  return in.at;
}

uint32_t* param_table(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrVitalsInit(fighter_of(ops.op[0]), reinterpret_cast<ParamSet*>(*ops.op[1]));
  return ops.next;
}

uint32_t* param_word(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  ChrSetParamWord(fighter_of(ops.op[0]), in.half(), SeqInt(ops.op[1]));
  return in.at;
}

uint32_t* scale_max_life(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrScaleMaxLife(fighter_of(ops.op[0]), SeqFloat(ops.op[1]));
  return ops.next;
}

// Damage counts upward and life left is max_life minus damage, so a floor under damage is a
// ceiling on life. With max_life 100, damage 20 and floor 50, damage becomes 50 and 50 life is
// left.
void raise_to_floor(FighterObject* f) {
  if (f->damage < f->damage_floor) f->damage = f->damage_floor;
}
uint32_t* damage_floor(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const int32_t floor = SeqInt(ops.op[1]);
  // A negative operand takes the present damage as the floor, in which case raise_to_floor changes
  // nothing.
  f->damage_floor = floor < 0 ? f->damage : floor;
  raise_to_floor(f);
  return ops.next;
}
uint32_t* damage_floor_ratio(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // The operand is the share of life that may remain, and its product is cut to a whole number
  // before the subtraction. With max_life 150 and 0.25, 37.5 becomes 37 and the floor is 113.
  f->damage_floor = f->max_life - static_cast<int32_t>(static_cast<float>(f->max_life) * SeqFloat(ops.op[1]));
  raise_to_floor(f);
  return ops.next;
}

// The gauge's value, its maximum, or a gain, from a percentage.
enum : uint8_t { kGaugeValue, kGaugeMax, kGaugeAdd };
uint32_t* gauge_percent(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // Scripts give percentages but the fields hold fractions, so 50 is stored as 0.5. The query
  // kGaugePercent multiplies by 100 on the way back.
  const float fraction = SeqFloat(ops.op[1]) / 100.0f;
  // A gain goes through BtlAddGauge, while the other two choices overwrite their field directly,
  // with no limit applied here.
  if (cmd.arg == kGaugeAdd) {
    BtlAddGauge(fighter_of(ops.op[0]), fraction);
    return ops.next;
  }
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  (cmd.arg == kGaugeValue ? f->gauge : f->gauge_max) = fraction;
  return ops.next;
}

uint32_t* is_defeated(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint8_t>(BtlIsDefeated(fighter_of(ops.op[0]))));
  return ops.next;
}

// B itself when the inline flag is set, else the object in slot B.
FighterObject* fighter_or_slot(const uint32_t* operand, int32_t flag) {
  return flag != 0 ? fighter_of(operand) : ChrGetBySlot(SeqInt(operand));
}

// These values are the numbers scripts pass as the first operand, so they can't be renumbered
// freely. kTeamFirstDefeats is 8, 9 has no case in answer, and kStance is 11.
enum Query : int32_t { kAlways, kCharacter, kLifeLeft, kLifeRatio, kMaxLife, kPending, kGaugePercent, kWord11112,
                       kTeamFirstDefeats, kComboDamage = 10, kStance };
// Writes out only when it returns true. An unknown query or a missing team_first leaves the
// caller's preset value standing.
bool answer(const FighterObject* f, int32_t what, uint32_t& out) {
  switch (what) {
    case kCharacter: out = static_cast<uint32_t>(f->character); return true;
    case kLifeLeft: {
      // Damage can exceed max_life: 130 against 100 gives -30, which is reported as 0.
      const int32_t left = f->max_life - f->damage;
      out = static_cast<uint32_t>(left < 0 ? 0 : left);
      return true;
    }
    // Returned as float bits, unlike the gauge query, which returns a whole percentage.
    case kLifeRatio: out = word_of(BtlLifeRatio(f)); return true;
    case kMaxLife: out = static_cast<uint32_t>(f->max_life); return true;
    case kPending: out = static_cast<uint32_t>(f->pending_damage); return true;
    // The fraction is dropped, so a gauge of 0.755 reads as 75.
    case kGaugePercent: out = static_cast<uint32_t>(static_cast<int32_t>(f->gauge * 100.0f)); return true;
    case kWord11112: memcpy(&out, f->reserved_11112, sizeof out); return true;
    case kTeamFirstDefeats: {
      const auto* first = reinterpret_cast<const FighterObject*>(f->team_first);
      if (first == nullptr) return false;
      out = static_cast<uint32_t>(first->defeats);
      return true;
    }
    case kComboDamage: out = static_cast<uint32_t>(f->combo_damage); return true;
    case kStance: out = static_cast<uint32_t>(static_cast<int32_t>(f->stance)); return true;
    default: return false;
  }
}
uint32_t* query(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  // The operand order differs from most handlers here: the query number comes first and the
  // fighter second.
  const int32_t what = SeqInt(ops.op[0]);
  const FighterObject* f = fighter_or_slot(ops.op[1], in.word());
  // The result when nothing answers, whether the fighter is absent or the query has no value to
  // give.
  uint32_t out = static_cast<uint32_t>(-1);
  if (f == nullptr) {
    // answer has no case for kAlways, so query 0 works as a presence test: 0 without a fighter, -1
    // with one.
    if (what == kAlways) out = 0;
  } else {
    answer(f, what, out);
  }
  SeqSetResult(cmd.thread, out);
  return in.at;
}

uint32_t* status_find(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(ChrStatusFind(fighter_of(ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next;
}
uint32_t* status_get_or_add(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  const int32_t kind = SeqInt(ops.op[1]);
  // The search comes first so that a status already present is returned as it is. Operands 2 and 3
  // matter only when a slot has to be added.
  FighterStatusSlot* slot = ChrStatusFind(f, kind);
  if (slot == nullptr) slot = ChrStatusAdd(f, kind, *ops.op[2], *ops.op[3]);
  SeqSetResult(cmd.thread, SeqWordOf(slot));
  return ops.next;
}
uint32_t* status_clear(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // The operand is a slot address, as status_find and status_get_or_add return it, and not a
  // fighter.
  ChrStatusClear(reinterpret_cast<FighterStatusSlot*>(*ops.op[0]));
  return ops.next;
}
// Slots from 0 up to the first empty one.
uint32_t* any_has_status(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  uint32_t found = 0;
  for (int32_t slot = 0; slot < kObjectSlots && found == 0; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr) break;
    found = ChrStatusFind(f, SeqInt(ops.op[0])) != nullptr ? 1 : 0;
  }
  SeqSetResult(cmd.thread, found);
  return ops.next;
}

uint32_t* hit_weight(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // ChrAddReactionCount takes a whole hit record, so a zeroed one is built on the stack with only
  // the count filled in. It lasts just for the call.
  HitVolumeSet record = {};
  record.reaction_count = SeqInt(ops.op[1]);
  ChrAddReactionCount(fighter_of(ops.op[0]), &record);
  return ops.next;
}

uint32_t* side_leader(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(ChrGetSideLeader(SeqInt(ops.op[0]))));
  return ops.next;
}

// Selector values from the script. The order isn't that of the word numbers: 2 changes
// second_speed and 3 changes speed.
enum ParamOp : int32_t { kSetWord8, kAddWord8, kAddWord20, kAddWord16 };
uint32_t* adjust_param(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqInline in{ops.next};
  const FighterObject* f = fighter_or_slot(ops.op[1], in.word());
  // The const is cast away to edit the current set in place, not a copy. Additions therefore pile
  // up: adding 0.5 twice raises the value by 1.0.
  auto* set = const_cast<ParamSet*>(ChrCurrentParamSet(f));
  if (set == nullptr) return in.at;
  const float c = SeqFloat(ops.op[2]);
  switch (SeqInt(ops.op[0])) {
    case kSetWord8: set->attack = c; break;
    case kAddWord8: set->attack += c; break;
    case kAddWord20: set->second_speed += c; break;
    case kAddWord16: set->speed += c; break;
    default: break;
  }
  return in.at;
}

// The factor bonuses by index; an index outside them stops the game.
float& script_float(const SeqCmd& cmd, FighterObject* f, int32_t i) {
  // Only 0 to 3 pass, and the test must come before the reference is formed. Both the setter and
  // the getter rely on it.
  if (i < 0 || i >= kScriptFloats) SeqFatal(cmd.context, cmd.pc, "script float outside the fighter's four");
  return f->factor_bonus[i];
}
uint32_t* set_script_float(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  // Declarators in one statement are evaluated left to right, so the index is the first inline
  // word and the mode the second.
  const int32_t i = in.word(), mode = in.word();
  FighterObject* f = fighter_of(ops.op[0]);
  if (f == nullptr) return in.at;
  float& slot = script_float(cmd, f, i);
  // Mode 0 replaces and mode 1 adds. Any other mode writes nothing, though the index has still
  // been checked.
  if (mode == 0) slot = SeqFloat(ops.op[1]);
  if (mode == 1) slot += SeqFloat(ops.op[1]);
  return in.at;
}
uint32_t* get_script_float(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t i = in.word();
  FighterObject* f = fighter_of(ops.op[0]);
  // With no fighter the result isn't set, so the thread keeps whatever it held before.
  if (f != nullptr) SeqSetResult(cmd.thread, word_of(script_float(cmd, f, i)));
  return in.at;
}

uint32_t* life_steal(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The answer goes to the condition register, not the result register. The second operand is
  // unused, but it has to be counted for ops.next to be right.
  cmd.thread->r[kSeqCondition] = static_cast<uint8_t>(BtlLifeSteal(fighter_of(ops.op[0])));
  return ops.next;
}

uint32_t* penalty_level(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(ChrGetPenaltyLevel(fighter_of(ops.op[0])));
  return ops.next;
}

uint32_t* timed_state_test(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  SeqSetResult(cmd.thread, static_cast<uint8_t>(ChrTestTimedState(fighter_of(ops.op[0]), *ops.op[1], in.word())));
  return in.at;
}

constexpr int32_t kIdle = -1;  // +692
uint32_t* clear_pair_word(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  auto* partner = f != nullptr ? reinterpret_cast<FighterObject*>(f->partner) : nullptr;
  // Both partners are set together or not at all; a fighter without a partner keeps its countdown.
  if (partner != nullptr) f->tag_countdown = partner->tag_countdown = kIdle;
  return ops.next;
}

uint32_t* count_marked(const SeqCmd& cmd) {
  uint32_t n = 0;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    // An empty slot is skipped here, whereas any_has_status stops at it. Objects with character 0
    // and companions don't count even when marked.
    if (f == nullptr || f->character == 0 || (f->state_flags & kFighterCompanion) != 0) continue;
    if ((f->status[kFighterStatus532] & kMarked) != 0) ++n;
  }
  SeqSetResult(cmd.thread, n);
  // There are no operands, so the next command is one word on.
  return cmd.pc + 1;
}

uint32_t* char_has_flag(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The first operand is a plain integer here, not a fighter's address.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ProgCharHasFlag(SeqInt(ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next;
}

// Each row holds the sub-command number, the value handed over as cmd.arg, and the handler.
// Handlers that don't read cmd.arg carry 0. The numbers 39 to 49 and 53 to 59 have no row.
constexpr SeqSubRow kRows[] = {
    {0, kResetState, fighter_int},       {1, kResetParams, fighter_int},     {2, 0, script_damage},
    {3, 0, reserved},                    {4, 0, package_data},               {5, 0, param_table},
    {6, 0, param_word},                  {7, kSelectParams, fighter_int},    {8, kSetLife, fighter_int},
    {9, kSetMaxLife, fighter_int},       {10, 0, scale_max_life},            {11, 0, damage_floor},
    {12, 0, damage_floor_ratio},         {13, kAddPending, fighter_int},     {14, kGaugeValue, gauge_percent},
    {15, kGaugeMax, gauge_percent},      {16, kGaugeAdd, gauge_percent},     {17, 0, is_defeated},
    {18, 0, query},                      {19, kGaugeModeStart, fighter_inline}, {20, kGaugeModeEnd, fighter_only},
    {21, kGaugeModeCheck, fighter_only}, {22, kGaugeModeClear, fighter_only}, {23, kStatusReset, fighter_int},
    {24, 0, status_find},                {25, 0, status_get_or_add},         {26, 0, status_clear},
    {27, 0, any_has_status},             {28, 0, hit_weight},                {29, 0, SeqStops},
    {30, 0, SeqStops},                   {31, 0, side_leader},               {32, 0, adjust_param},
    {33, 0, set_script_float},           {34, 0, life_steal},                {35, 0, penalty_level},
    {36, kSetPenalty, fighter_int},      {37, kAddPenalty, fighter_int},     {38, 0, get_script_float},
    {50, 0, timed_state_test},           {51, 0, clear_pair_word},           {52, 0, count_marked},
    {60, 0, char_has_flag},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

// The group's entry point, with C linkage so that its name isn't mangled. It returns the script
// position it gets from SeqRunSub.
extern "C" uint32_t* SeqGroupFighterState(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
