// What the command families share: a group's sub-commands as rows with an index by sub, the
// command's view of its context, register set and instruction, operand and result helpers,
// the r21 conditions and the checked thread and table indexes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "script/seq_vm.h"
#include "sdk/string.h"
#include "sdk/vector.h"

// One command as its row's function sees it; `arg` is the row's own value (a condition, a
// width, an operation).
struct SeqCmd {
  SeqContext* context;
  SeqThread* thread;
  uint32_t* pc;
  uint32_t arg;
};

typedef uint32_t* (*SeqSubFn)(const SeqCmd& cmd);

struct SeqSubRow {
  uint8_t sub;
  uint8_t arg;
  SeqSubFn fn;
};

enum { kSeqSubs = 256 };

// A group's rows and, by sub-command, the row's number plus one (0: no such sub-command).
struct SeqSubTable {
  const SeqSubRow* rows;
  uint8_t index[kSeqSubs];
};

template <size_t N>
constexpr SeqSubTable SeqSubTableOf(const SeqSubRow (&rows)[N]) {
  static_assert(N < kSeqSubs, "a group has fewer rows than sub-commands");
  SeqSubTable table{rows, {}};
  for (size_t i = 0; i < N; ++i) table.index[rows[i].sub] = static_cast<uint8_t>(i + 1);
  return table;
}

// The row of the instruction's sub-command; an unknown sub-command stops the game.
uint32_t* SeqRunSub(const SeqSubTable& table, SeqContext* context, SeqThread* thread,
                    uint32_t* pc);

// Byte 1 of the instruction word; byte 2 signed; bytes 2-3 unsigned and signed.
static inline uint32_t SeqSubOf(const uint32_t* pc) { return (*pc >> 8) & 0xFF; }
static inline int32_t SeqByte2(const uint32_t* pc) { return static_cast<int8_t>(*pc >> 16); }
static inline uint32_t SeqHalf23(const uint32_t* pc) { return *pc >> 16; }
static inline int32_t SeqSignedHalf23(const uint32_t* pc) { return static_cast<int16_t>(*pc >> 16); }

static inline uint32_t* SeqOp1(const SeqCmd& cmd, uint32_t** a) {
  return SeqFetch1(cmd.context, cmd.thread, a, cmd.pc);
}
static inline uint32_t* SeqOp2(const SeqCmd& cmd, uint32_t** a, uint32_t** b) {
  return SeqFetch2(cmd.context, cmd.thread, a, b, cmd.pc);
}
// A further operand at `at`, behind the previous ones.
static inline uint32_t* SeqOpNext(const SeqCmd& cmd, uint32_t** c, uint32_t* at) {
  return SeqFetch1(cmd.context, cmd.thread, c, at);
}

static inline void SeqSetResult(SeqThread* thread, uint32_t value) {
  thread->r[kSeqResult] = value;
  thread->r[kSeqCondition] = value;
}

static inline uint32_t* SeqAddress(uint32_t word) { return reinterpret_cast<uint32_t*>(word); }
static inline uint32_t SeqWordOf(const void* address) { return reinterpret_cast<uint32_t>(address); }

static inline int32_t SeqInt(const uint32_t* word) { return static_cast<int32_t>(*word); }
static inline float SeqFloat(const uint32_t* word) {
  float f;
  memcpy(&f, word, sizeof f);
  return f;
}
static inline SdkVec3* SeqVec(const uint32_t* word) { return reinterpret_cast<SdkVec3*>(*word); }
// The vector an operand refers to: three floats from its storage (registers or memory).
static inline const SdkVec3* SeqVecAt(const uint32_t* operand) { return reinterpret_cast<const SdkVec3*>(operand); }
static inline const char* SeqTextAt(uint32_t word) { return reinterpret_cast<const char*>(word); }

// The inline words behind the operands, read in order; `at` ends behind the last one read.
struct SeqInline {
  uint32_t* at;
  int32_t word() { return static_cast<int32_t>(*at++); }
  // A word whose low half is read, signed.
  int32_t half() { return static_cast<int16_t>(*at++); }
  float real() { return SeqFloat(at++); }
  SdkVec3 vec() {
    const float x = real(), y = real();
    return {x, y, real()};
  }
};

// The conventions of the command families: an object operand the command cannot do without
// stops the game when it is null, a range outside user memory stops it (SeqCheckBytes), and
// a form that would leave the pc on itself (running the same instruction for ever) stops it.
template <typename Record>
Record* SeqObject(const SeqCmd& cmd, const uint32_t* operand) {
  Record* record = reinterpret_cast<Record*>(*operand);
  if (record == nullptr) SeqFatal(cmd.context, cmd.pc, "null object operand");
  return record;
}
uint32_t* SeqStops(const SeqCmd& cmd);

// The instruction runs again on the next frame (a wait that has not ended).
uint32_t* SeqHold(const SeqCmd& cmd);

// Operand A holds a main-heap block to free, or null; only a block the main heap handed out
// and still holds goes back to it, any other address stops the game.
uint32_t* SeqRowFreeMainBlock(const SeqCmd& cmd);

// N operands behind the instruction: one alone (its descriptor in byte 3), or A and B as
// SeqFetch2 reads them and the rest one by one; `next` lies behind the last.
template <int N>
struct SeqOperands {
  uint32_t* op[N] = {};
  uint32_t* next = nullptr;
  explicit SeqOperands(const SeqCmd& cmd) {
    if (N == 1) {
      next = SeqOp1(cmd, &op[0]);
      return;
    }
    next = SeqOp2(cmd, &op[0], &op[1]);
    for (int i = 2; i < N; ++i) next = SeqOpNext(cmd, &op[i], next);
  }
};

// Code offsets: rounded up to a word, or as they stand.
static inline uint32_t* SeqCode(const SeqCmd& cmd, uint32_t offset) {
  return reinterpret_cast<uint32_t*>(PkgDataPtrAligned(cmd.context, offset));
}
static inline uint32_t* SeqCodeUnrounded(const SeqCmd& cmd, uint32_t offset) {
  return reinterpret_cast<uint32_t*>(PkgDataPtr(cmd.context, offset));
}

// The eight r21 tests of the conditional jumps, calls and returns, by their place in a run
// of eight sub-commands: = 0, ≠ 0, > 0, ≥ 0, < 0, ≤ 0, < 0, ≥ 0.
bool SeqConditionHolds(const SeqThread* thread, uint32_t condition);

// Thread T of the program: 1..n (`allow_header` false) or 0..n; any other stops the game.
uint32_t SeqThreadIndex(const SeqCmd& cmd, int32_t index, bool allow_header);

// Starts thread T at `target` by the rules of a start: wait 0, stack reset unless T is the
// register set that is running in a hook or an event; a thread restarting itself in its own
// turn continues at the target, any other start at `next`.
uint32_t* SeqStartThread(const SeqCmd& cmd, uint32_t index, uint32_t target, uint32_t* next);

// The marker says a hook or an event (timer, message, end) is running.
bool SeqInHookOrEvent(const SeqContext* context);

// `count` words from `first` lie in guest memory (counted in 64 bits); else the game stops.
void SeqCheckWords(const SeqCmd& cmd, const uint32_t* first, uint64_t count);
// `bytes` from `address` lie in user memory (counted in 64 bits); else the game stops. An
// empty range is anywhere.
void SeqCheckBytes(const SeqCmd& cmd, uint32_t address, uint64_t bytes);
// The length of the text at `address`, at most `most` characters: the text (up to its end or
// `most` characters) lies in user memory; else the game stops.
uint32_t SeqCheckedTextLength(const SeqCmd& cmd, uint32_t address, uint32_t most);

// Degrees to 16-bit angle units, truncated (SeqDegreesToAngle's factor).
int32_t SeqDegreesAngle(float degrees);

// Debug print of a formatted line through SeqDebugPrint, in colour 0 or the one given.
__attribute__((format(printf, 2, 3))) void SeqPrintf(SeqContext* context, const char* format, ...);
__attribute__((format(printf, 3, 4))) void SeqPrintfIn(SeqContext* context, int32_t colour,
                                                       const char* format, ...);

// The group handlers the command table holds.
SDK_EXTERN_C_BEGIN
uint32_t* SeqGroupSystem(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFlow(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupTasks(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupMoves(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupInt32(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupInt8(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupInt16(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupNumberText(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFloats(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupAddresses(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupVectors(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupMatrices(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupMemory(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFiles(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupResources(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupScnGame(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupScnPlayer(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupScnActors(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupScnItems(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupScnSpawn(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupModels(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupMotions(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupRender(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLights(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupView(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupCamera(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupPause(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupConsole(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupSound(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupStage(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupStageCollision(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLayout(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytJump(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytVars(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytParts(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytPos(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytScale(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytRot(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytShake(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytKind(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytColor(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLytRegs(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupTextBoxes(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupModelParts(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupPartKinds(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupStarts(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupUi2dPrograms(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupDraw2d(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupPractice(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterState(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterMotion(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterVolumes(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupObjectPair(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterActions(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterLooks(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupBattleSetup(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupRewards(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupPaths(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupProgress(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupOptions(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupSysFlags(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupSaveMenu(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupAdhoc(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupRanking(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupCpu(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupChainSystem(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupChainNodes(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupChains(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupLookAt(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupMotionProbe(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupShots(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupFighterRoster(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupBattleFlow(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupSides(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupGoals(SeqContext* context, SeqThread* thread, uint32_t* pc);
// A group without sub-commands: every instruction of it stops the game.
uint32_t* SeqGroupEmpty(SeqContext* context, SeqThread* thread, uint32_t* pc);
// Group 90: the effect commands.
uint32_t* SeqGroupEffectSpawns(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupEffectTasks(SeqContext* context, SeqThread* thread, uint32_t* pc);
uint32_t* SeqGroupEffectCommands(SeqContext* context, SeqThread* thread, uint32_t* pc);

// Degrees to 16-bit angle units, at its fixed address (filled by SeqVmInit).
extern float SeqDegreesToAngle;
// The progress commands' script mode word (-1 from SeqVmInit) and its four parameters.
enum { kSeqScriptParams = 4 };
extern int32_t SeqScriptMode;
extern int32_t SeqScriptParams[kSeqScriptParams];
SDK_EXTERN_C_END
