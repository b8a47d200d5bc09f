// Groups 121 and 122: the options record (its defaults, applying it, the damage rate, the
// installed word) and the game's system flag block (single flags, fields of 1-32 flags, counts
// and the copies of its kept parts in the options record).
#include "battle/battle_state.h"
#include "core/spine/game_records.h"
#include "script/seq_commands.h"

namespace {

// ---- group 121: the options record

uint32_t* options_init(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  OptionsInit(SeqObject<OptionsRecord>(cmd, o.op[0]));
  return o.next;
}

uint32_t* options_apply(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  GameApplyOptions(SeqObject<OptionsRecord>(cmd, o.op[0]), SeqInt(o.op[1]));
  return o.next;
}

enum DamageRate : uint8_t { kApplyRate, kResetRate };

uint32_t* damage_rate(const SeqCmd& cmd) {
  if (cmd.arg == kApplyRate) GameApplyDamageRate();
  else GameResetDamageRate();
  return cmd.pc + 1;
}

uint32_t* options_word_set(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  OptionsSetWord(*o.op[0]);
  return o.next;
}

uint32_t* options_word_get(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  cmd.thread->r[kSeqResult] = OptionsGetWord();
  return o.next;
}

constexpr SeqSubRow kOptionsRows[] = {
    {0, 0, options_init},          {2, 0, options_apply},         {3, kApplyRate, damage_rate},
    {4, kResetRate, damage_rate},  {5, 0, options_word_set},      {6, 0, options_word_get},
};
constexpr SeqSubTable kOptionsTable = SeqSubTableOf(kOptionsRows);

// ---- group 122: the system flag block

constexpr int64_t kFieldBits = 32;

// Flags first .. first + count - 1 lie in the block; else the game stops.
void check_flags(const SeqCmd& cmd, int32_t first, int64_t count) {
  if (first < 0 || count < 0 || first + count > kSysFlagBits) SeqFatal(cmd.context, cmd.pc, "system flag outside the block");
}

enum FlagMode : int32_t { kFlagSet, kFlagClear, kFlagToggle, kFlagTest };

uint32_t* flag_op(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const int32_t flag = SeqInt(o.op[0]), mode = SeqInt(o.op[1]);
  if (mode < kFlagSet || mode > kFlagTest) return o.next;
  check_flags(cmd, flag, 1);
  const auto bit = static_cast<uint32_t>(flag);
  switch (mode) {
    case kFlagSet: BtlSetSysFlag(bit); break;
    case kFlagClear: BtlClearSysFlag(bit); break;
    case kFlagToggle:
      if (BtlTestSysFlag(bit) != 0) BtlClearSysFlag(bit);
      else BtlSetSysFlag(bit);
      break;
    default: break;
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlTestSysFlag(bit)));
  return o.next;
}

// A field of 1-32 flags inside the block; any other stops the game.
void check_field(const SeqCmd& cmd, int32_t first, int32_t count) {
  if (count < 1 || count > kFieldBits) SeqFatal(cmd.context, cmd.pc, "system flag field outside 1-32 flags");
  check_flags(cmd, first, count);
}

uint32_t* field_write(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  const int32_t first = SeqInt(o.op[0]), count = SeqInt(o.op[1]);
  check_field(cmd, first, count);
  BtlSetSysBits(static_cast<uint32_t>(first), static_cast<uint32_t>(count), *o.op[2]);
  return o.next;
}

uint32_t* field_read(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const int32_t first = SeqInt(o.op[0]), count = SeqInt(o.op[1]);
  check_field(cmd, first, count);
  SeqSetResult(cmd.thread, BtlGetSysBits(static_cast<uint32_t>(first), static_cast<uint32_t>(count)));
  return o.next;
}

// The set flags from first to end - 1; none when end is not past first.
uint32_t* flags_count(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const int32_t first = SeqInt(o.op[0]), end = SeqInt(o.op[1]);
  uint32_t count = 0;
  if (end > first) {
    check_flags(cmd, first, int64_t{end} - first);
    for (int32_t bit = first; bit < end; ++bit) count += static_cast<uint32_t>(BtlTestSysFlag(static_cast<uint32_t>(bit)));
  }
  SeqSetResult(cmd.thread, count);
  return o.next;
}

uint32_t* flag_parts_copy(const SeqCmd& cmd) {
  OptionsSaveParts(&GameOptions);
  return cmd.pc + 1;
}

constexpr SeqSubRow kFlagRows[] = {
    {0, 0, flag_op}, {1, 0, field_write}, {2, 0, field_read}, {3, 0, flags_count}, {4, 0, flag_parts_copy},
};
constexpr SeqSubTable kFlagTable = SeqSubTableOf(kFlagRows);

}  // namespace

extern "C" uint32_t* SeqGroupOptions(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kOptionsTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupSysFlags(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kFlagTable, context, thread, pc);
}
