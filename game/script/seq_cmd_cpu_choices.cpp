// Group 100's branches: r21's two, three or four ways, level thresholds and weighted draws of
// the fighter's own generator. A table's word n/call keeps n in its low half and the call flag
// in its high half; a call pushes the address behind the table, and a choice without a
// target then returns through it.
#include "script/seq_cmd_cpu_choices.h"

#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_state.h"

namespace {

constexpr uint32_t kExtraWordDescriptor = 0xC0;  // displaced or indexed
constexpr uint32_t kImmediate = 63;

struct Entry {
  uint32_t word;
  uint32_t target;
};

// Jumps to a target (0: none); with the call flag `behind` is pushed first and a choice
// without a target returns.
uint32_t* take(const SeqCmd& cmd, uint32_t target, uint32_t* behind, bool call) {
  if (call) SeqPush(cmd.context, cmd.thread, SeqWordOf(behind));
  if (target != 0) return SeqCodeUnrounded(cmd, target);
  return call ? SeqAddress(SeqPop(cmd.context, cmd.thread)) : behind;
}

int32_t entry_base(uint32_t word) { return static_cast<int32_t>((word >> 8) & 0xFF); }

int32_t weight_of(const SeqCmd& cmd, const CpuAiState* s, uint32_t word) {
  const int32_t base = entry_base(word);
  const int32_t level = s != nullptr ? CpuGetLevel(s) : 0;
  const int32_t high = static_cast<int16_t>(word >> 16);
  const int32_t low_code = static_cast<int8_t>(word);
  switch (cmd.arg) {
    case kSeqCpuChooseBase: return base * 10;
    case kSeqCpuChooseLevel: return (SeqCpuLevelAdjust(high, level, 128) + base) * 10;
    default: break;
  }
  const int32_t table = cmd.arg == kSeqCpuChooseCond1 || cmd.arg == kSeqCpuChooseCondLevel1 ? 1 : 0;
  const int32_t m = s != nullptr ? CpuModifierLookup(word >> 16, &s->modifiers, table) : 100;
  const bool by_level = cmd.arg == kSeqCpuChooseCondLevel || cmd.arg == kSeqCpuChooseCondLevel1;
  return m * 10 * (by_level ? SeqCpuLevelAdjust(low_code, level, 127) + base : base) / 100;
}

// The entry the draw falls on; the last one when the draw passes every entry, as it does for
// a total of 0 or less (the walk would otherwise run on behind the table).
int32_t draw_entry(const SeqCmd& cmd, CpuAiState* s, const Entry* entries, int32_t n) {
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += weight_of(cmd, s, entries[i].word);
  int32_t r = s != nullptr ? CpuRandRange(s, 0, total) : 0;
  if (total <= 0) return n - 1;
  for (int32_t i = 0; i < n; ++i) {
    r -= weight_of(cmd, s, entries[i].word);
    if (r < 0) return i;
  }
  return n - 1;
}

// The first entry whose threshold is at least the level; -1 none.
int32_t level_entry(const CpuAiState* s, const Entry* entries, int32_t n) {
  const int32_t level = s != nullptr ? CpuGetLevel(s) : 0;
  for (int32_t i = 0; i < n; ++i) {
    if (entry_base(entries[i].word) >= level) return i;
  }
  return -1;
}

}  // namespace

int32_t SeqCpuLevelAdjust(int32_t code, int32_t level, int32_t half) {
  if (code == half) return level >> 1;
  switch (code) {
    case -128: return 127 - (level >> 1);
    case -64: return 63 - (level >> 2);
    case -32: return 31 - (level >> 3);
    case -16: return 15 - (level >> 4);
    case -8: return 7 - (level >> 5);
    case -4: return 3 - (level >> 6);
    case 64: return level >> 2;
    case 32: return level >> 3;
    case 16: return level >> 4;
    case 8: return level >> 5;
    case 4: return level >> 6;
    default: return 0;
  }
}

void SeqCpuRegisterOperand(const SeqCmd& cmd) {
  const uint32_t descriptor = *cmd.pc >> 24;
  if ((descriptor & kExtraWordDescriptor) != 0 || (descriptor & 0x3F) == kImmediate) {
    SeqFatal(cmd.context, cmd.pc, "fighter operand with an extra word before the inline words");
  }
}

// arg: the number of targets, and 0x10 for the call forms. r21 > 0 takes the first, 0 the
// second, then -1 (or any negative with three) and -2; below -2 no target is left.
uint32_t* SeqCpuBranch(const SeqCmd& cmd) {
  const uint32_t count = cmd.arg & 0xF;
  const bool call = (cmd.arg & 0x10) != 0;
  const int32_t r21 = static_cast<int32_t>(cmd.thread->r[kSeqCondition]);
  uint32_t* targets = cmd.pc + 1;
  uint32_t* behind = targets + count;
  uint32_t index = 0;
  if (count == 2) {
    index = r21 == 0 ? 0 : 1;
  } else if (r21 > 0) {
    index = 0;
  } else if (r21 == 0) {
    index = 1;
  } else if (count == 3 || r21 == -1) {
    index = 2;
  } else if (r21 == -2) {
    index = 3;
  } else {
    SeqFatal(cmd.context, cmd.pc, "r21 below -2 names no target");
  }
  return take(cmd, targets[index], behind, call);
}

uint32_t* SeqCpuChoose(const SeqCmd& cmd) {
  SeqCpuRegisterOperand(cmd);
  const SeqOperands<1> ops(cmd);
  CpuAiState* s = CpuStateOf(reinterpret_cast<FighterObject*>(*ops.op[0]));
  const uint32_t head = *ops.next;
  const int32_t n = static_cast<int16_t>(head);
  const bool call = (head >> 16) != 0;
  const auto* entries = reinterpret_cast<const Entry*>(ops.next + 1);
  uint32_t* behind = ops.next + 1 + 2 * (n > 0 ? n : 0);
  if (n > 0) SeqCheckBytes(cmd, SeqWordOf(entries), 8u * static_cast<uint32_t>(n));
  const int32_t chosen = n <= 0 ? -1 : cmd.arg == kSeqCpuByLevel ? level_entry(s, entries, n) : draw_entry(cmd, s, entries, n);
  return take(cmd, chosen < 0 ? 0 : entries[chosen].target, behind, call);
}

uint32_t* SeqCpuIfSituation(const SeqCmd& cmd) {
  const auto* globals = reinterpret_cast<const uint8_t*>(cmd.context->globals);
  const int16_t situation = *reinterpret_cast<const int16_t*>(globals + 182);
  uint32_t* behind = cmd.pc + 2;
  if (situation != static_cast<int8_t>(*cmd.pc >> 24)) return behind;
  return take(cmd, cmd.pc[1], behind, SeqByte2(cmd.pc) != 0);
}
