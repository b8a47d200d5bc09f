// Group 100: the computer players' behaviour scripts. Their states, awareness records and
// move tables, the virtual pad and stick, input sequences, waits and gates that hold the
// script, the situation pass, plans and reactions, and the queries and measures the scripts
// branch on (the branches themselves: seq_cmd_cpu_choices.cpp).
#include "core/base/game_rand.h"
#include "core/base/math_utils.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_geometry.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_plans.h"
#include "fighters/cpu/cpu_queries.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_state.h"
#include "fighters/cpu/cpu_tables.h"
#include "script/seq_cmd_cpu_choices.h"

namespace {

// Each handler here decodes one script instruction: it reads register operands through SeqOperands
// and any inline words behind them, hands the values to a Cpu function, and returns the address
// where the script goes on. Answers go into the thread's result register, its condition register
// or both, and the scripts branch on them. Handlers that differ only in the function they call
// share one body and pick the function from a constexpr table by cmd.arg. kRows ties each
// sub-command number to its handler and that arg, and SeqGroupCpu runs the table. Handlers that
// make the script wait return through hold_unless, so the same instruction is decoded and called
// again on the next pass.
constexpr float kHundredth = 0.01f;
// Differences up to this size count as equal in three_way. B x 0.01 is a rounded float, so an
// exact comparison could miss values meant to match.
constexpr float kCompareMargin = 0.0001f;
// Compared with the buttons word of a pair, not with its frames word; next_list relies on that.
constexpr int32_t kSequenceEnd = -1;
// Masks for status words 532 and 540, tested in wait_motion. The first holds two bits, 0x100000
// and 0x20000, and either one is enough.
constexpr uint32_t kMotionHeld532 = 0x120000, kMotionHeld540 = 0x200;

// The operand's word is itself the address, so a zero word gives a null fighter. Nothing is
// checked here; handlers that read the fighter's own fields test for null first.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
// May be null. The handlers that use it test the state before they touch it.
CpuAiState* state_of(const uint32_t* operand) { return CpuStateOf(fighter_of(operand)); }
// Signed, so heights and distances below zero work: 250 gives 2.5 and -50 gives -0.5.
float hundredths(const uint32_t* operand) { return static_cast<float>(SeqInt(operand)) * kHundredth; }
uint32_t word_of(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Waits and gates: the instruction runs again until the answer lets it go.
uint32_t* hold_unless(const SeqCmd& cmd, int32_t done, uint32_t* next) { return done != 0 ? next : SeqHold(cmd); }

// ---- Set-up and records

using GlobalOp = void (*)();
// Indexed by the literal 0, 1 and 2 in the rows of sub-commands 0, 2 and 3, so a reorder here must
// be matched in kRows.
constexpr GlobalOp kGlobalOps[] = {CpuTablesReset, CpuAwarenessUpdateAll, CpuAssignStates};
// There are no operands, so the next instruction is the very next word.
uint32_t* global_op(const SeqCmd& cmd) {
  kGlobalOps[cmd.arg]();
  return cmd.pc + 1;
}

using FighterOp = void (*)(FighterObject*);
// The order must match the enum below, whose values kRows passes as cmd.arg. The index has no
// range check, so a new entry needs its enumerator at the same position.
constexpr FighterOp kFighterOps[] = {
    CpuDestroyState, CpuAwarenessUpdate, CpuAwarenessDestroy, CpuSeqStep, CpuSituationPass,
    CpuRestart, CpuPadReset, CpuPlanRequestEnd, CpuHeldClear,
};
enum : uint8_t { kDestroyState, kAwarenessUpdate, kAwarenessDestroy, kSeqStep, kSituationPass, kRestart, kPadReset,
                 kRequestEnd, kHeldClear };
uint32_t* fighter_op(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kFighterOps[cmd.arg](fighter_of(ops.op[0]));
  return ops.next;
}

// r19 = r21 = a word the fighter gives.
using FighterWord = uint32_t (*)(FighterObject*);
// Same order as the enum that follows. The last three entries read the state directly and answer 0
// when the fighter has none, so a script can't tell a missing state from a word that is really 0.
constexpr FighterWord kFighterWords[] = {
    [](FighterObject* f) { return SeqWordOf(CpuAwarenessCreate(f)); },
    [](FighterObject* f) { return SeqWordOf(CpuCreateState(f)); },
    [](FighterObject* f) { return SeqWordOf(CpuSeqGet(f)); },
    [](FighterObject* f) { return static_cast<uint32_t>(CpuStickNeutral(f)); },
    [](FighterObject* f) { return static_cast<uint32_t>(CpuHasShots(f)); },
    [](FighterObject* f) { return CpuInputWord(f); },
    [](FighterObject* f) {
      const CpuAiState* s = CpuStateOf(f);
      return s != nullptr ? s->pad.buttons : 0u;
    },
    [](FighterObject* f) {
      const CpuAiState* s = CpuStateOf(f);
      return s != nullptr ? s->pad.previous_buttons : 0u;
    },
    [](FighterObject* f) {
      // The word that script_word_set stores; sub-commands 164 and 165 form the write and read
      // pair.
      const CpuAiState* s = CpuStateOf(f);
      return s != nullptr ? static_cast<uint32_t>(s->knowledge.word_216) : 0u;
    },
};
enum : uint8_t { kAwarenessCreate, kStateCreate, kSeqGet, kStickNeutral, kHasShots, kInputWord, kButtons, kPrevButtons,
                 kScriptWord };
uint32_t* fighter_word(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, kFighterWords[cmd.arg](fighter_of(ops.op[0])));
  return ops.next;
}

// B is resolved through PkgDataPtr with the script's context. start_behaviour differs: it takes
// the words of its operands as addresses directly.
uint32_t* move_table(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  CpuSetMoveTable(fighter_of(ops.op[0]), reinterpret_cast<const CpuMoveEntry*>(PkgDataPtr(cmd.context, *ops.op[1])));
  return ops.next;
}

// Queries of (fighter, B) that answer into the registers themselves.
using PairQuery = void (*)(FighterObject*, const uint32_t*, SeqThread*);
// B arrives as the raw operand because its meaning changes by entry: a fighter's address, a signed
// number, or a height in hundredths for the last one. The CpuMoveWord entries differ only in the
// word index they pass (4, 3, 0, 1). The order must match the enum below.
constexpr PairQuery kPairQueries[] = {
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuPunishClass(f, fighter_of(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuMoveWord(f, SeqInt(b), 4, t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuMoveWord(f, SeqInt(b), 3, t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuMoveReach(f, SeqInt(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuBestOfSix(f, fighter_of(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuMoveWord(f, SeqInt(b), 0, t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuMoveWord(f, SeqInt(b), 1, t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuListNearest(f, SeqInt(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuListFarthest(f, SeqInt(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuAwarenessDistance(f, fighter_of(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuDotToward(f, fighter_of(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuDotFacing(f, fighter_of(b), t); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuListCount(f, SeqInt(b), t); },
    [](FighterObject*, const uint32_t*, SeqThread* t) { SeqSetResult(t, 0); },
    [](FighterObject* f, const uint32_t* b, SeqThread* t) { CpuHeightDiffCompare(f, SeqInt(b) * kHundredth, t); },
};
// kNothing serves both 56 and 57: the operands are still decoded, so the script moves on
// correctly, and the answer is 0.
enum : uint8_t { kPunishClass, kMoveWord4, kMoveWord3, kMoveReach, kBestOfSix, kMoveWord0, kMoveWord1, kListNearest,
                 kListFarthest, kDistance, kDotToward, kDotFacing, kListCount, kNothing, kHeightDiff };
uint32_t* pair_query(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  kPairQueries[cmd.arg](fighter_of(ops.op[0]), ops.op[1], cmd.thread);
  return ops.next;
}

// Queries of the fighter alone that answer into the registers themselves.
using ThreadQuery = void (*)(FighterObject*, SeqThread*);
// These functions get the thread and write their own answers, so thread_query stores nothing. The
// order follows the enum below.
constexpr ThreadQuery kThreadQueries[] = {
    [](FighterObject* f, SeqThread* t) { CpuThreatCheckHold(f, t); },
    [](FighterObject* f, SeqThread* t) { CpuThreatHold(f, t); },
    [](FighterObject* f, SeqThread* t) { CpuThreatCheck(f, t); },
    [](FighterObject* f, SeqThread* t) { CpuPlanStep(f, t); },
    CpuPlanCommit,
};
enum : uint8_t { kThreatCheckHold, kThreatHold, kThreatCheck, kPlanStep, kPlanCommit };
uint32_t* thread_query(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kThreadQueries[cmd.arg](fighter_of(ops.op[0]), cmd.thread);
  return ops.next;
}

// Only the result register changes, and it holds float bits; the condition register keeps what an
// earlier instruction left there.
uint32_t* life_ratio(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  cmd.thread->r[kSeqResult] = word_of(CpuLifeRatio(fighter_of(ops.op[0])));
  return ops.next;
}

uint32_t* stage_ahead(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The distance is an inline float behind both operands. Reading it moves in.at forward, which is
  // why the handler returns in.at and not ops.next.
  SeqInline in{ops.next};
  const float distance = in.real();
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(CpuStageAhead(fighter_of(ops.op[0]), distance, SeqInt(ops.op[1])));
  cmd.thread->r[kSeqResult] = 0;  // the probe keeps no record
  return in.at;
}

// ---- The virtual pad and stick

using PadOp = void (*)(FighterObject*, uint32_t);
// Shared by pad_inline and pad_operand, which differ only in where the bits come from. 120 to 123
// take them from the word behind the operand, 126 to 129 from operand B; the two raw entries are
// reached through operands alone, by 20 and 21.
constexpr PadOp kPadOps[] = {CpuPadSet, CpuPadOr, CpuPadClear, CpuPadMask, CpuPadClearRaw, CpuPadOrRaw};
enum : uint8_t { kPadSet, kPadOr, kPadClear, kPadMask, kPadClearRaw, kPadOrRaw };
uint32_t* pad_inline(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // The bits are the inline word at ops.next, so the script resumes one word further on.
  kPadOps[cmd.arg](fighter_of(ops.op[0]), *ops.next);
  return ops.next + 1;
}
uint32_t* pad_operand(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  kPadOps[cmd.arg](fighter_of(ops.op[0]), *ops.op[1]);
  return ops.next;
}

// 124 and 125: inline bits, then the length in the low half of the next word.
uint32_t* pad_hold(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The bits must be read before the length, because each read advances the same cursor.
  const uint32_t bits = static_cast<uint32_t>(in.word());
  const int16_t frames = static_cast<int16_t>(in.half());
  FighterObject* f = fighter_of(ops.op[0]);
  // Nothing here counts passes: the same length and bits are handed over on each pass, and the
  // script stays until the call answers non-zero.
  return hold_unless(cmd, cmd.arg == 0 ? CpuPadHold(f, frames, bits) : CpuPadHoldRandom(f, frames, bits), in.at);
}

uint32_t* held_set(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // Read into a local first, since C++ leaves the order of argument evaluation open. With both
  // reads inside the call, the length could be taken from the word that holds the bits. Unlike
  // pad_hold, this one doesn't keep the script waiting.
  const uint32_t bits = static_cast<uint32_t>(in.word());
  CpuHeldSet(fighter_of(ops.op[0]), in.half(), bits);
  return in.at;
}

uint32_t* stick(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(CpuStick(fighter_of(ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]))));
  return ops.next;
}

// The stick toward or away from a fighter or a point, with a magnitude C.
using StickOp = void (*)(FighterObject*, const uint32_t*, int32_t);
// B is a fighter's address in the toward and away entries and a vector in the two point entries.
// kRows uses literal indexes here: 80 to 83 map to 0 to 3, and 85 maps to 4.
constexpr StickOp kStickOps[] = {
    [](FighterObject* f, const uint32_t* b, int32_t m) { CpuStickToward(f, fighter_of(b), m); },
    [](FighterObject* f, const uint32_t* b, int32_t m) { CpuStickAway(f, fighter_of(b), m); },
    [](FighterObject* f, const uint32_t* b, int32_t m) { CpuStickToPoint(f, SeqVecAt(b), m); },
    [](FighterObject* f, const uint32_t* b, int32_t m) { CpuStickFromPoint(f, SeqVecAt(b), m); },
    [](FighterObject* f, const uint32_t* b, int32_t m) { CpuStickTowardIfEnabled(f, fighter_of(b), m); },
};
uint32_t* stick_by(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  kStickOps[cmd.arg](fighter_of(ops.op[0]), ops.op[1], SeqInt(ops.op[2]));
  return ops.next;
}
uint32_t* stick_facing(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  CpuStickFacing(fighter_of(ops.op[0]), SeqInt(ops.op[1]));
  return ops.next;
}
uint32_t* stick_offset(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  CpuStickTowardOffset(fighter_of(ops.op[0]), fighter_of(ops.op[1]), SeqInt(ops.op[2]), SeqInt(ops.op[3]));
  return ops.next;
}

uint32_t* face(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  CpuFaceTarget(fighter_of(ops.op[0]), fighter_of(ops.op[1]));
  return ops.next;
}

// B is read but the opponent is found by slot order.
uint32_t* pick_opponent(const SeqCmd& cmd) {
  // Both operands must still be decoded, or ops.next would not point past B and the script would
  // go on at the wrong word.
  const SeqOperands<2> ops(cmd);
  CpuPickOpponent(fighter_of(ops.op[0]));
  return ops.next;
}

// C is where the point is written: the operand's own location is used as the vector, not an
// address stored in it. D is read as a float, not as hundredths.
uint32_t* point_toward(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  const FighterObject *a = fighter_of(ops.op[0]), *b = fighter_of(ops.op[1]);
  uint32_t done = 0;
  // If either fighter is null the vector is left as it was and the answer is 0, so a script should
  // test the answer before it uses the point.
  if (a != nullptr && b != nullptr) {
    done = static_cast<uint32_t>(CpuPointToward(a, b, SeqFloat(ops.op[3]), reinterpret_cast<SdkVec3*>(ops.op[2])));
  }
  SeqSetResult(cmd.thread, done);
  return ops.next;
}

// ---- Input sequences

// A sequence list: its distance, then {buttons, frames} pairs ended by a buttons word of -1.
// The list starts when the distance is above the cached distance to the fighter's target.
uint32_t start_if_far(FighterObject* f, const uint32_t* list) {
  const CpuAiState* s = CpuStateOf(f);
  // Both are needed before the distance can be asked for; without them the answer is 0, the same
  // as for a list that was refused.
  if (s == nullptr || s->target == nullptr) return 0;
  // The list's distance must be strictly greater: 300 starts at a distance of 299 but not at
  // exactly 300. The negated form also refuses when either value is not a number.
  if (!(SeqFloat(list) > CpuAwarenessDistance(f, s->target, nullptr))) return 0;
  // The distance word is skipped, so CpuSeqStart receives the first {buttons, frames} pair.
  return static_cast<uint32_t>(CpuSeqStart(f, reinterpret_cast<const int32_t*>(list + 1)));
}

uint32_t* sequence_if_far(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const auto* list = reinterpret_cast<const uint32_t*>(PkgDataPtr(cmd.context, *ops.op[1]));
  // The check covers the distance word, which start_if_far reads next.
  SeqCheckBytes(cmd, SeqWordOf(list), 4);
  SeqSetResult(cmd.thread, start_if_far(fighter_of(ops.op[0]), list));
  return ops.next;
}

// The list behind `list`; a walk that leaves user memory stops the game.
const uint32_t* next_list(const SeqCmd& cmd, const uint32_t* list) {
  // Starts behind the distance word, on the first buttons word. For {distance, buttons, frames,
  // -1, ...} the walk tests list + 1, then list + 3, finds the end there and returns list + 4,
  // where the next list's distance stands.
  const uint32_t* p = list + 1;
  for (;;) {
    SeqCheckBytes(cmd, SeqWordOf(p), 4);
    if (static_cast<int32_t>(*p) == kSequenceEnd) return p + 1;
    // Steps over a whole pair, so a frames word of -1 is not mistaken for the end.
    p += 2;
  }
}

// n lists one after another; C = -1 draws one from the game's generator; no list: 0.
uint32_t* sequence_pick(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const auto* lists = reinterpret_cast<const uint32_t*>(PkgDataPtr(cmd.context, *ops.op[1]));
  SeqCheckBytes(cmd, SeqWordOf(lists), 4);
  const int32_t n = static_cast<int32_t>(*lists);
  int32_t c = SeqInt(ops.op[2]);
  // The n > 0 test prevents a division by zero; with no lists c stays -1 and the range test below
  // refuses it. A draw of 7 with n = 3 gives list 1. The generator moves on only when C is -1, so
  // a fixed choice does not disturb the game's random sequence.
  if (c == -1 && n > 0) c = static_cast<int32_t>(game_rand() % static_cast<uint32_t>(n));
  uint32_t started = 0;
  if (c >= 0 && c < n) {
    const uint32_t* list = lists + 1;
    // Lists vary in length and there is no index, so list c is reached by walking over the c lists
    // before it; c = 2 makes two walks.
    for (int32_t i = 0; i < c; ++i) list = next_list(cmd, list);
    SeqCheckBytes(cmd, SeqWordOf(list), 4);
    // The distance test comes after the choice. If the chosen list refuses, the answer is 0 and no
    // other list is tried.
    started = start_if_far(fighter_of(ops.op[0]), list);
  }
  SeqSetResult(cmd.thread, started);
  return ops.next;
}

// ---- Waits and gates

uint32_t* wait(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int16_t n = static_cast<int16_t>(in.half());
  FighterObject* f = fighter_of(ops.op[0]);
  // 140 waits the given length, while 141 passes it to the random variant. The length is a signed
  // half-word, so 0xFFFF arrives as -1.
  return hold_unless(cmd, cmd.arg == 0 ? CpuWait(f, n) : CpuWaitRandom(f, n), in.at);
}

// The divisor kind in the low half, the length in the high half.
uint32_t* wait_level(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  const uint32_t word = *ops.next;
  // The high half goes in first: 0x003C0002 passes length 60, then divisor kind 2. gate_state
  // packs its word the other way round.
  return hold_unless(cmd, CpuWaitByLevel(fighter_of(ops.op[0]), static_cast<int16_t>(word >> 16), static_cast<int16_t>(word)),
                     ops.next + 1);
}

// The query in the low half, the subject in the high half.
uint32_t* gate_state(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  const uint32_t word = *ops.next;
  // The low half goes in first: 0x00010005 passes query 5, then subject 1.
  return hold_unless(cmd, CpuGateState(fighter_of(ops.op[0]), static_cast<int16_t>(word), static_cast<int16_t>(word >> 16)),
                     ops.next + 1);
}

uint32_t* gate_value(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // Three full words, not halves. The declarators of one declaration are evaluated from left to
  // right, so the reads follow the order of the script.
  const int32_t query = in.word(), a = in.word(), subject = in.word();
  return hold_unless(cmd, CpuGateValue(fighter_of(ops.op[0]), query, a, subject), in.at);
}

// B the height in hundredths, the flag or kind in the low half of the inline word.
uint32_t* height_gate(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int16_t flag = static_cast<int16_t>(in.half());
  FighterObject* f = fighter_of(ops.op[0]);
  const float x = hundredths(ops.op[1]);
  // 144 uses the opponent variant and 145 the general one. B = 150 gives a height of 1.5, and it
  // is read from its operand again on each pass.
  return hold_unless(cmd, cmd.arg == 0 ? CpuHeightGateOpponent(f, flag, x) : CpuHeightGate(f, flag, x), in.at);
}

// Until the motion's time reaches n frames; at once without a motion, for a shorter one, or
// while the fighter is held or hit.
uint32_t* wait_motion(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t n = in.half();
  const FighterObject* f = fighter_of(ops.op[0]);
  int32_t length = 0, now = 0;
  // A motion shorter than n would never reach that frame, so the script goes on at once: n = 40
  // with a length of 30 does not wait. A length equal to n still waits. The null test has to come
  // first, as the status words are read below.
  if (f == nullptr || !CpuMotionFrames(f, &length, &now) || length < n) return in.at;
  // Tested again on each pass, so a status bit that is set during the wait also releases the
  // script.
  if ((f->status[kFighterStatus532] & kMotionHeld532) != 0 || (f->status[kFighterStatus540] & kMotionHeld540) != 0) return in.at;
  return hold_unless(cmd, now >= n, in.at);
}

uint32_t* wait_action_frame(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t n = in.half();
  const FighterObject* f = fighter_of(ops.op[0]);
  // motion_frame counts in 1/256 of a frame: n = 10 lets go once it reaches 2560, and 2559 still
  // gives 9. A null fighter releases the script, which would otherwise hold forever.
  return hold_unless(cmd, f == nullptr || n <= f->motion_frame / 256, in.at);
}

// The reaction kind in the low half; the script stays while it runs.
uint32_t* react(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  // CpuReact answers non-zero while the reaction runs, the opposite of the done value hold_unless
  // expects, hence the comparison with 0.
  return hold_unless(cmd, CpuReact(fighter_of(ops.op[0]), static_cast<int32_t>(*ops.next)) == 0, ops.next + 1);
}

// ---- Queries and measures

uint32_t* query_state(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t query = in.word(), subject = in.word();
  // The thread goes along because the query writes its own answer registers; the handler only
  // decodes and steps past the two inline words.
  CpuQueryState(fighter_of(ops.op[0]), query, subject, cmd.thread);
  return in.at;
}

uint32_t* query_value(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t query = in.word(), a = in.word(), subject = in.word();
  CpuQueryValue(fighter_of(ops.op[0]), query, a, subject, cmd.thread);
  return in.at;
}

// r21 = a test of the fighter with the inline halves (read before the operand).
using HalvesTest = int32_t (*)(FighterObject*, int32_t, int32_t);
// The halves are passed as low, then high, and the first and last entries ignore the high one. The
// middle entry takes the degrees from the low half and the flag from the high half. 153, 156 and
// 159 select entries 0, 1 and 2.
constexpr HalvesTest kHalvesTests[] = {
    [](FighterObject* f, int32_t flag, int32_t) { return CpuRootSide(f, flag); },
    [](FighterObject* f, int32_t degrees, int32_t flag) { return CpuRelativeYawCompare(f, degrees, flag); },
    [](FighterObject* f, int32_t flag, int32_t) { return CpuSideSign(f, flag); },
};
uint32_t* halves_test(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  const uint32_t word = *ops.next;
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(
      kHalvesTests[cmd.arg](fighter_of(ops.op[0]), static_cast<int16_t>(word), static_cast<int16_t>(word >> 16)));
  return ops.next + 1;
}

uint32_t* angle_within(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  const uint32_t ab = ops.next[0], flag = ops.next[1];
  // The casts to int16_t keep the sign of each half: an ab of 0x005AFFA6 passes -90, then 90. The
  // third value comes from the low half of the second word, whose high half is ignored.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(CpuAngleWithin(
      fighter_of(ops.op[0]), static_cast<int16_t>(ab), static_cast<int16_t>(ab >> 16), static_cast<int16_t>(flag)));
  return ops.next + 2;
}

// B is passed as a full word and the inline word as two signed halves, low first. Only the
// condition register is written.
uint32_t* flag_word(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const uint32_t word = *ops.next;
  cmd.thread->r[kSeqCondition] =
      CpuFlagWord(fighter_of(ops.op[0]), *ops.op[1], static_cast<int16_t>(word), static_cast<int16_t>(word >> 16));
  return ops.next + 1;
}

// The type and value in the first word's halves, the mode in the second's low half.
uint32_t* counter(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  const uint32_t type_value = ops.next[0];
  // For a first word of 0x00030001 the type is 1 and the value 3. The second word is stepped over
  // whole, though just its low half is used.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(CpuCounterSet(fighter_of(ops.op[0]), static_cast<int16_t>(type_value),
                                                               static_cast<int16_t>(type_value >> 16),
                                                               static_cast<int16_t>(ops.next[1]))));
  return ops.next + 2;
}

uint32_t* level_value(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const CpuAiState* s = state_of(ops.op[0]);
  const int32_t level = s != nullptr ? CpuGetLevel(s) : 0;
  // Only the low byte of the inline word counts, and it is signed: 0xFE adjusts by -2. Without a
  // state the adjustment starts from level 0. The condition register is left alone.
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqCpuLevelAdjust(static_cast<int8_t>(*ops.next), level, 127));
  return ops.next + 1;
}

// The measured floats of the situation record (0 without a state), compared with B x 0.01.
using Measure = float (*)(FighterObject*);
// The pointer to a member lets one function serve several fields of the record. Without a state
// the answer is a plain 0, which compares as a real distance: against B = 100 the condition
// becomes -1, as if the opponent stood very close.
float knowledge_float(FighterObject* f, float CpuKnowledge::*field) {
  const CpuAiState* s = CpuStateOf(f);
  return s != nullptr ? s->knowledge.*field : 0.0f;
}
// Indexed by the enum below, so both lists must keep the same order.
constexpr Measure kMeasures[] = {
    [](FighterObject* f) { return knowledge_float(f, &CpuKnowledge::opponent_flat); },
    [](FighterObject* f) { return knowledge_float(f, &CpuKnowledge::opponent_distance); },
    CpuShotDistance, CpuShotCosine, CpuVolumeDistance,
    [](FighterObject* f) { return knowledge_float(f, &CpuKnowledge::companion_flat); },
    CpuShotLateral,
};
// kNoResult shares the arg byte with the index: 158 passes 0x80 | 3 = 0x83. Indexes therefore have
// to stay below 0x80.
enum : uint8_t { kOpponentFlat, kOpponentDistance, kShotDistance, kShotCosine, kVolumeDistance, kCompanionFlat,
                 kShotLateral, kNoResult = 0x80 };
int32_t three_way(float v, float x) {
  if (v - x > kCompareMargin) return 1;
  if (x - v > kCompareMargin) return -1;
  return 0;
}
uint32_t* measure(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The mask strips kNoResult before the lookup; without it 0x83 would index far past the table's
  // seven entries.
  const float v = kMeasures[cmd.arg & 0x7F](fighter_of(ops.op[0]));
  // With kNoResult set, the result register keeps its earlier value and only the comparison is
  // reported.
  if ((cmd.arg & kNoResult) == 0) cmd.thread->r[kSeqResult] = word_of(v);
  // A -1 is stored as 0xFFFFFFFF, so a script has to compare this register as a signed number.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(three_way(v, hundredths(ops.op[1])));
  return ops.next;
}
// 154: selector 1 the distance on three axes, else the flat one.
uint32_t* measure_opponent(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // Any selector other than 1, not just 0, falls back to the flat distance.
  const float v = kMeasures[*ops.next == 1 ? kOpponentDistance : kOpponentFlat](fighter_of(ops.op[0]));
  cmd.thread->r[kSeqResult] = word_of(v);
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(three_way(v, hundredths(ops.op[1])));
  return ops.next + 1;
}

uint32_t* shot_closer(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(CpuShotCloser(fighter_of(ops.op[0])));
  return ops.next;
}

uint32_t* flags_test(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  cmd.thread->r[kSeqCondition] = CpuFlagsTest(fighter_of(ops.op[0]), *ops.op[1]);
  return ops.next;
}
uint32_t* flags_clear(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  // B names the bits to drop, while CpuFlagsMask is given the bits to keep: B = 0x6 passes
  // 0xFFFFFFF9.
  CpuFlagsMask(f, ~*ops.op[1]);
  // Asked after the mask and over all bits, so the answer concerns the flags that are left and not
  // the ones B named.
  cmd.thread->r[kSeqCondition] = CpuFlagsTest(f, ~0u);
  return ops.next;
}

uint32_t* script_word_set(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  CpuAiState* s = state_of(ops.op[0]);
  // The full word is stored unchanged. The condition register then says whether there was a state
  // to store it in.
  if (s != nullptr) s->knowledge.word_216 = static_cast<int32_t>(*ops.next);
  cmd.thread->r[kSeqCondition] = s != nullptr ? 1 : 0;
  return ops.next + 1;
}

uint32_t* start_behaviour(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  CpuStart(fighter_of(ops.op[0]), reinterpret_cast<const CpuModifierBlock*>(*ops.op[1]),
           reinterpret_cast<const CpuCandidate*>(*ops.op[2]));
  return ops.next;
}

// 192: the current plan's priority byte as a script counter; 193: its flags half-word.
uint32_t* plan_byte(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  CpuAiState* s = state_of(ops.op[0]);
  const uint32_t selector = *ops.next;
  // Without a state no register is written, so after a comparison the condition is still the one
  // from an earlier instruction. The selector word is stepped over all the same.
  if (s == nullptr) return ops.next + 1;
  // A reference, so selectors 0 and 1 change the plan itself.
  uint8_t& byte = s->current.priority;
  const int32_t b = SeqInt(ops.op[1]);
  switch (selector) {
    case 0: byte = static_cast<uint8_t>(b); break;
    // Wraps at 8 bits: 250 plus 10 gives 4, and 5 plus -6 gives 255.
    case 1: byte = static_cast<uint8_t>(byte + b); break;
    // The byte is widened to a signed int before it is compared, so B is not cut to 8 bits: with B
    // = 256 this is true for every byte value. Selectors 2 and 3 are both strict, and equal values
    // give 0 in either.
    case 2: cmd.thread->r[kSeqCondition] = byte < b ? 1 : 0; break;
    case 3: cmd.thread->r[kSeqCondition] = b < byte ? 1 : 0; break;
    default: break;
  }
  return ops.next + 1;
}
uint32_t* plan_flags(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  CpuAiState* s = state_of(ops.op[0]);
  // Only the low 16 bits of B take part, matching the width of the flags.
  const uint16_t b = static_cast<uint16_t>(*ops.op[1]);
  // Stays 0 without a state or for an unknown selector, and is still written to the registers
  // below, unlike in plan_byte.
  uint32_t result = 0;
  if (s != nullptr) {
    uint16_t& flags = s->current.flags;
    // Selectors 0 to 3 store the new flags and answer with them; 4 only tests. With flags 0x0013
    // and B 0x0011, selector 2 leaves 0x0011, 3 leaves 0x0002, and 4 answers 0x0011 with the flags
    // unchanged.
    switch (*ops.next) {
      case 0: result = flags = b; break;
      case 1: result = flags = static_cast<uint16_t>(flags | b); break;
      case 2: result = flags = static_cast<uint16_t>(flags & b); break;
      case 3: result = flags = static_cast<uint16_t>(flags & ~b); break;
      case 4: result = flags & b; break;
      default: break;
    }
  }
  SeqSetResult(cmd.thread, result);
  return ops.next + 1;
}

// 210: the kind and offset words, then one word the command passes over.
uint32_t* life_vs_pair(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t kind = in.word(), offset = in.word();
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(CpuLifeVsPair(fighter_of(ops.op[0]), kind, offset));
  // The extra 1 steps over the trailing word; without it that word would be run as the next
  // instruction.
  return in.at + 1;
}

uint32_t* no_effect(const SeqCmd& cmd) { return cmd.pc + 1; }

// A flag added to the SeqCpuBranch arg in rows 103 to 105. It sits above the values 2 to 4 it is
// combined with, so 2 | kCall = 0x12 keeps both parts separate.
constexpr uint8_t kCall = 0x10;

// Each row holds the sub-command number, the arg and the handler. What the arg means depends on
// the handler: for the table-driven ones it is an index, for wait or height_gate a choice between
// two variants, and elsewhere 0 as a filler. The numbers are what script data refers to, so
// renumbering a row changes what existing scripts do.
constexpr SeqSubRow kRows[] = {
    {0, 0, global_op},                     {1, 0, no_effect},                    {2, 1, global_op},
    {3, 2, global_op},                     {4, kDestroyState, fighter_op},      {5, kAwarenessCreate, fighter_word},
    {6, kAwarenessUpdate, fighter_op},     {7, kAwarenessDestroy, fighter_op},  {10, kStateCreate, fighter_word},
    {11, 0, move_table},                   {12, kPunishClass, pair_query},      {13, kMoveWord4, pair_query},
    {14, kMoveWord3, pair_query},          {15, kMoveReach, pair_query},        {16, kBestOfSix, pair_query},
    {17, kMoveWord0, pair_query},          {18, kMoveWord1, pair_query},        {20, kPadClearRaw, pad_operand},
    {21, kPadOrRaw, pad_operand},          {22, 0, SeqStops},                   {23, 0, SeqStops},
    {24, kThreatCheckHold, thread_query},  {25, kThreatHold, thread_query},     {26, kThreatCheck, thread_query},
    {27, kButtons, fighter_word},          {28, kPrevButtons, fighter_word},    {29, kStickNeutral, fighter_word},
    {40, 0, sequence_if_far},              {41, kSeqGet, fighter_word},         {42, kSeqStep, fighter_op},
    {43, 0, sequence_pick},                {50, kListNearest, pair_query},      {51, kListFarthest, pair_query},
    {52, kDistance, pair_query},           {53, kDotToward, pair_query},        {54, kDotFacing, pair_query},
    {55, kListCount, pair_query},          {56, kNothing, pair_query},          {57, kNothing, pair_query},
    {58, 0, life_ratio},                   {67, 0, stage_ahead},                {70, 0, stick},
    {80, 0, stick_by},                     {81, 1, stick_by},                   {82, 2, stick_by},
    {83, 3, stick_by},                     {84, 0, stick_facing},               {85, 4, stick_by},
    {86, 0, face},                         {87, 0, point_toward},               {88, kHasShots, fighter_word},
    {89, 0, stick_offset},                 {90, kInputWord, fighter_word},      {100, 2, SeqCpuBranch},
    {101, 3, SeqCpuBranch},                {102, 4, SeqCpuBranch},              {103, 2 | kCall, SeqCpuBranch},
    {104, 3 | kCall, SeqCpuBranch},        {105, 4 | kCall, SeqCpuBranch},      {106, kSeqCpuChooseBase, SeqCpuChoose},
    {107, kSeqCpuByLevel, SeqCpuChoose},   {108, kSeqCpuChooseLevel, SeqCpuChoose}, {109, 0, SeqCpuIfSituation},
    {110, kSeqCpuChooseCond, SeqCpuChoose}, {111, kSeqCpuChooseCondLevel, SeqCpuChoose},
    {112, kSeqCpuChooseCond1, SeqCpuChoose}, {113, kSeqCpuChooseCondLevel1, SeqCpuChoose},
    {114, 0, counter},                     {115, 0, level_value},               {120, kPadSet, pad_inline},
    {121, kPadOr, pad_inline},             {122, kPadClear, pad_inline},        {123, kPadMask, pad_inline},
    {124, 0, pad_hold},                    {125, 1, pad_hold},                  {126, kPadSet, pad_operand},
    {127, kPadOr, pad_operand},            {128, kPadClear, pad_operand},       {129, kPadMask, pad_operand},
    {130, 0, held_set},                    {131, kHeldClear, fighter_op},       {140, 0, wait},
    {141, 1, wait},                        {142, 0, wait_level},                {143, 0, gate_state},
    {144, 0, height_gate},                 {145, 1, height_gate},               {146, 0, wait_motion},
    {147, 0, wait_action_frame},           {148, 0, gate_value},                {150, kPlanStep, thread_query},
    {151, 0, query_state},                 {152, 0, query_value},               {153, 0, halves_test},
    {154, 0, measure_opponent},            {155, kHeightDiff, pair_query},      {156, 1, halves_test},
    {157, kShotDistance, measure},         {158, kShotCosine | kNoResult, measure}, {159, 2, halves_test},
    {160, 0, flag_word},                   {161, 0, flags_test},                {162, 0, flags_clear},
    {163, 0, shot_closer},                 {164, 0, script_word_set},           {165, kScriptWord, fighter_word},
    {166, kVolumeDistance, measure},       {167, 0, SeqStops},                  {168, kCompanionFlat, measure},
    {169, kShotLateral, measure},          {170, 0, angle_within},              {180, kSituationPass, fighter_op},
    {181, kRestart, fighter_op},           {182, 0, start_behaviour},           {183, kPadReset, fighter_op},
    {190, kPlanCommit, thread_query},      {191, 0, react},                     {192, 0, plan_byte},
    {193, 0, plan_flags},                  {194, kRequestEnd, fighter_op},      {200, 0, pick_opponent},
    {210, 0, life_vs_pair},
};
// Built at compile time from kRows, so there is no set-up to run before the first script.
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

// The group's single entry point, with C linkage; everything else here has internal linkage. The
// pointer it returns is where the thread goes on, which is the same instruction when a handler
// holds.
extern "C" uint32_t* SeqGroupCpu(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
