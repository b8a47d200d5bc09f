// What every effect command shares with its caller: operands through the caller's fetch, data
// blocks by offset, the result registers under both machines' numbers, and the stop of a
// malformed instruction.
#include "effects/commands/eft_commands.h"
#include "effects/script/eft_operands.h"
#include "effects/script/eft_script.h"
#include "script/seq_vm.h"

namespace {

// Lets one set of effect commands run under two script machines. A caller of 0 means context and
// thread are a SeqContext and a SeqThread; any other value means an EftScript and an
// EftScriptThread, and the casts here rest on that. Operand fetches chain, each returning the word
// where the next one begins, and results go out through the register mapping.
EftScript* instance_of(void* context) { return static_cast<EftScript*>(context); }

}  // namespace

extern "C" {

uint32_t* EftCmdOperand(void* context, void* thread, uint32_t** out, uint32_t* word, int caller) {
  if (caller != 0) return EftFetch1(instance_of(context), static_cast<EftScriptThread*>(thread), word, out);
  return SeqFetch1(static_cast<SeqContext*>(context), static_cast<SeqThread*>(thread), out, word);
}

// A count of 0 returns pc itself and writes no cell.
uint32_t* EftCmdOperands(void* context, void* thread, uint32_t** cells, int count, uint32_t* pc, int caller) {
  uint32_t* word = pc;
  for (int i = 0; i < count; ++i) word = EftCmdOperand(context, thread, &cells[i], word, caller);
  return word;
}

// The word is signed: 0xFFFFFF9C is -100 and gives -1.0.
float EftCmdHundredths(uint32_t word) { return static_cast<float>(static_cast<int32_t>(word)) * 0.01f; }

SdkVec3 EftCmdOffset(const uint32_t* words) {
  return {EftCmdHundredths(words[0]), EftCmdHundredths(words[1]), EftCmdHundredths(words[2])};
}

uint32_t* EftCmdDataPtr(void* context, const uint32_t* word, int caller) {
  if (caller != 0) return reinterpret_cast<uint32_t*>(instance_of(context)->program_base + *word);
  return reinterpret_cast<uint32_t*>(PkgDataPtr(static_cast<SeqContext*>(context), *word));
}

// n uses the SeqThread numbering; for an effect script only the two result numbers are translated,
// and any other n indexes r unchanged.
uint32_t* EftCmdResultReg(void* thread, uint32_t n, int caller) {
  if (caller == 0) return &static_cast<SeqThread*>(thread)->r[n];
  const uint32_t reg = n == kSeqCondition ? uint32_t{kEftResult} : n == kSeqResult ? uint32_t{kEftResult2} : n;
  return reinterpret_cast<uint32_t*>(&static_cast<EftScriptThread*>(thread)->r[reg]);
}

void EftCmdSetResults(void* thread, uint32_t value, int caller) {
  *EftCmdResultReg(thread, kSeqCondition, caller) = value;
  *EftCmdResultReg(thread, kSeqResult, caller) = value;
}

// For an effect script the null return stands where handlers otherwise return the next instruction
// word.
uint32_t* EftCmdMalformed(void* context, uint32_t* pc, int caller, const char* reason) {
  if (caller == 0) SeqFatal(static_cast<SeqContext*>(context), pc, reason);
  EftScriptFault(instance_of(context), reason);
  return nullptr;
}

}  // extern "C"
