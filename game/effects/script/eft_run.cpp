// Running programs: one instruction through the opcode table, a program to its first yield,
// the per-message instruction budget, and a program fault stopping its instance.
#include "effects/commands/eft_commands.h"
#include "effects/script/eft_ops.h"
#include "sdk/fatal.h"

namespace {

// The instruction being run (nested bodies of repeat blocks restore the outer one) and the
// instructions run in the current message.
const uint32_t* current = nullptr;
uint32_t budget_used = 0;

// Opcode 90 hands the whole instruction to the effect commands.
uint32_t* op_command(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftCmdDispatch(instance, thread, pc, 1);
}

struct OpRow {
  uint8_t opcode;
  EftOpFn fn;
};
constexpr OpRow kOpRows[] = {
    {0, EftOpControl},    {1, EftOpThreads},   {2, EftOpSignal},     {3, EftOpChildren},
    {4, EftOpInteger},    {5, EftOpArithmetic}, {6, EftOpHalf},      {7, EftOpByte},
    {8, EftOpFloat},      {9, EftOpMove},      {10, EftOpVector},    {11, EftOpTransform},
    {12, EftOpMatrix},    {14, EftOpModel},    {15, EftOpMaterial},  {16, EftOpNode},
    {17, EftOpNodeMatrix}, {18, EftOpAnimator}, {21, EftOpShot},       {22, EftOpBattle},
    {90, op_command},
};

// The opcode table: the rows by opcode, every other opcode undefined.
struct OpTable {
  EftOpFn fn[kEftOpcodes];
};
constexpr OpTable op_table() {
  OpTable t{};
  for (const OpRow& row : kOpRows) t.fn[row.opcode] = row.fn;
  return t;
}
constexpr OpTable kOpTable = op_table();

}  // namespace

extern "C" {

uint32_t* EftRunOp(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  if ((instance->flags & kEftFaulted) != 0) return nullptr;
  const uint32_t* outer = current;
  current = pc;
  uint32_t* next = nullptr;
  const EftOpFn fn = kOpTable.fn[*pc & 0xFF];
  if (EftBudgetCharge(instance)) {
    if (fn == nullptr) EftScriptFault(instance, "undefined opcode");
    else next = fn(instance, thread, pc);
  }
  current = outer;
  return (instance->flags & kEftFaulted) != 0 ? nullptr : next;
}

void EftRunProgram(EftScript* instance, EftScriptThread* thread, uint32_t* pc, int main) {
  while (pc != nullptr) {
    pc = EftRunOp(instance, thread, pc);
    if (main != 0 && pc != nullptr) thread->r[kEftPc] = static_cast<int32_t>(EftWordOf(pc));
  }
}

void EftScriptFault(EftScript* instance, const char* reason) {
  if ((instance->flags & kEftFaulted) != 0) return;
  instance->flags |= kEftFaulted;
  instance->state = kEftScriptEnding;
  const uint32_t head = current != nullptr ? *current : 0;
  const uint32_t at = EftWordOf(current) - EftWordOf(instance->program_base);
  sdk_game_line("effect script opcode %u sub %u at +0x%x: %s", head & 0xFF, (head >> 8) & 0xFF, at, reason);
}

}  // extern "C"

bool EftBudgetCharge(EftScript* instance) {
  if (++budget_used <= kEftInstructionCap) return true;
  EftScriptFault(instance, "no yield within the instruction budget");
  return false;
}

uint32_t EftBudgetSwap(uint32_t used) {
  const uint32_t before = budget_used;
  budget_used = used;
  return before;
}

uint32_t* EftRunSub(const EftSubTable& table, EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  const uint8_t row = table.index[EftSubOf(pc)];
  if (row == 0) {
    EftScriptFault(instance, "undefined sub-code");
    return nullptr;
  }
  const EftSubRow& r = table.rows[row - 1];
  return r.fn(EftOp{instance, thread, pc, r.arg});
}
