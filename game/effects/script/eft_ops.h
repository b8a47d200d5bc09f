// What the opcode families share: an instruction as its sub-code row's function sees it, the
// rows with an index by sub-code, the opcode table and the result registers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "effects/script/eft_operands.h"
#include "effects/script/eft_script.h"

struct EftOp {
  EftScript* instance;
  EftScriptThread* thread;
  uint32_t* pc;
  uint32_t arg;  // the row's own value
};

typedef uint32_t* (*EftSubFn)(const EftOp& op);

struct EftSubRow {
  uint8_t sub;
  uint8_t arg;
  EftSubFn fn;
};

// A family's rows and, by sub-code, the row's number plus one (0: no such sub-code).
struct EftSubTable {
  const EftSubRow* rows;
  uint8_t index[256];
};

template <size_t N>
constexpr EftSubTable EftSubTableOf(const EftSubRow (&rows)[N]) {
  static_assert(N < 256, "a family has fewer rows than sub-codes");
  EftSubTable table{rows, {}};
  for (size_t i = 0; i < N; ++i) table.index[rows[i].sub] = static_cast<uint8_t>(i + 1);
  return table;
}

typedef uint32_t* (*EftOpFn)(EftScript* instance, EftScriptThread* thread, uint32_t* pc);

enum { kEftOpcodes = 256 };

// The row of the instruction's sub-code; an undefined sub-code is a program fault.
uint32_t* EftRunSub(const EftSubTable& table, EftScript* instance, EftScriptThread* thread, uint32_t* pc);
// One instruction through the opcode table: the next pc, or null to yield (also after a fault
// and once the message's instruction budget is spent).
extern "C" uint32_t* EftRunOp(EftScript* instance, EftScriptThread* thread, uint32_t* pc);

// The instructions run in the current message, replaced by `used`: a task message starts its
// own count at 0 and gives the outer one back when it returns.
uint32_t EftBudgetSwap(uint32_t used);
// One more instruction (or pass of an empty repeat body) of the current message: false, with
// the instance stopped, once the budget is spent.
bool EftBudgetCharge(EftScript* instance);

// The opcode families' handlers.
uint32_t* EftOpControl(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpThreads(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpChildren(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpSignal(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpInteger(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpArithmetic(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpHalf(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpByte(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpFloat(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpMove(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpVector(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpTransform(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpMatrix(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpModel(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpMaterial(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpNode(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpNodeMatrix(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpAnimator(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpShot(EftScript* instance, EftScriptThread* thread, uint32_t* pc);
uint32_t* EftOpBattle(EftScript* instance, EftScriptThread* thread, uint32_t* pc);

// Sub-code 0 of the scalar families: the operand skipped.
uint32_t* EftSkipOperand(const EftOp& op);

// The selected bindings of an instance: binding b, or every one in index order for b < 0.
template <typename Fn>
void EftEachBinding(EftScript* s, int32_t b, Fn fn) {
  for (int32_t i = b < 0 ? 0 : b; i < s->binding_count && (b < 0 || i == b); ++i) fn(s->bindings[i]);
}

static inline uint32_t EftSubOf(const uint32_t* pc) { return (*pc >> 8) & 0xFF; }

// An axis (or a frame's axis order) of 0-2; another stops the instance as a program fault.
static inline bool EftAxisValid(const EftOp& op, uint32_t axis) {
  if (axis <= 2) return true;
  EftScriptFault(op.instance, "axis outside 0-2");
  return false;
}

static inline int32_t& EftReg(const EftOp& op, int reg) { return op.thread->r[reg]; }
static inline void EftSetResult(const EftOp& op, int32_t value) { op.thread->r[kEftResult] = value; }
static inline void EftSetResults(const EftOp& op, int32_t value) {
  op.thread->r[kEftResult] = value;
  op.thread->r[kEftResult2] = value;
}
static inline uint32_t* EftOp1(const EftOp& op, uint32_t** a) { return EftFetch1(op.instance, op.thread, op.pc, a); }
static inline uint32_t* EftOp2(const EftOp& op, uint32_t** a, uint32_t** b) {
  return EftFetch2(op.instance, op.thread, op.pc, a, b);
}
// Operands A and B, then C with its own descriptor word; the word after C.
static inline uint32_t* EftOp3(const EftOp& op, uint32_t** a, uint32_t** b, uint32_t** c) {
  return EftFetch1(op.instance, op.thread, EftFetch2(op.instance, op.thread, op.pc, a, b), c);
}
// A third or later operand with its own descriptor word at `at`.
static inline uint32_t* EftOpNext(const EftOp& op, uint32_t** c, uint32_t* at) {
  return EftFetch1(op.instance, op.thread, at, c);
}
// Jump: the label's target, ending any repeat block.
static inline uint32_t* EftJump(const EftOp& op, uint32_t* label) {
  op.thread->r[kEftRepeatStart] = 0;
  return EftLabel(op.instance, label);
}
static inline uint32_t* EftJumpIf(const EftOp& op, bool taken, uint32_t* label) {
  return taken ? EftJump(op, label) : label + 1;
}
