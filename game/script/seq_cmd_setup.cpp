// Groups 60, 62 and 65: the battle's resets and set-up for the current game mode, the game's
// data tables installed from the script's package, the reward records and queries, and
// resource paths built from words on the thread's stack.
#include "battle/attach/attach_loadouts.h"
#include "battle/attach/attach_tables.h"
#include "battle/battle_phase_init.h"
#include "battle/battle_state.h"
#include "battle/btl_carry_over.h"
#include "battle/pair_event.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "battle/round_result.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_records.h"
#include "gamedata/gd_run_lists.h"
#include "gamedata/gd_setup.h"
#include "gamedata/gd_unlocks.h"
#include "gamedata/gd_voices.h"
#include "script/seq_commands.h"

namespace {

// ---- group 60: battle resets and set-up

int32_t op_int(const uint32_t* operand) { return SeqInt(operand); }

// One operand A into a call whose answer is the result (arg: which call).
enum OneCall : uint8_t { kResetForMode, kRoundStep, kCheckState, kApplyEntries, kEntrySlot, kTeamCounters,
                         kBattleSetup, kModeValue, kBattleWordSet };

uint32_t* one_operand(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t a = op_int(o.op[0]);
  const int32_t mode = GameBattle.game_mode;
  switch (cmd.arg) {
    case kResetForMode: BtlPhaseInit(a); break;
    case kRoundStep: SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlRoundTick(a))); break;
    case kCheckState: SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlRoundResult(a)) & 0xFF); break;
    case kApplyEntries:
      SeqSetResult(cmd.thread, static_cast<uint32_t>(GdApplyEntries(reinterpret_cast<const GdVoiceRow*>(*o.op[0]))));
      break;
    case kEntrySlot: SeqSetResult(cmd.thread, GdEntrySlot(a)); break;
    case kTeamCounters: BtlCarryOverAll(a); break;
    case kBattleSetup: SeqSetResult(cmd.thread, static_cast<uint32_t>(GdSetupBattle(mode, a != 0 ? 1 : 0))); break;
    case kModeValue: SeqSetResult(cmd.thread, static_cast<uint32_t>(GdModeValue(mode, a, 0))); break;
    case kBattleWordSet: GameEventBlock.event.step_timer = a; break;
    default: break;
  }
  return o.next;
}

// No operand (arg: which step).
enum NoOperand : uint8_t { kModeDataReset, kStageCounters, kRoundsClear, kClashRefresh, kClashWord, kEventStep,
                           kReserved };

void clear_rounds_won() {
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      node->object->rounds_won = 0;
    }
  }
}

uint32_t* no_operand(const SeqCmd& cmd) {
  switch (cmd.arg) {
    case kModeDataReset: GdResetModeData(GameBattle.game_mode); break;
    case kStageCounters: BtlResetStageCounters(); break;
    case kRoundsClear: clear_rounds_won(); break;
    case kClashRefresh: BtlCameraEventEnd(); break;
    case kClashWord: cmd.thread->r[kSeqResult] = static_cast<uint32_t>(GameEventBlock.event.kind); break;
    case kEventStep: cmd.thread->r[kSeqResult] = static_cast<uint32_t>(GameEventBlock.event.step); break;
    default: break;
  }
  return cmd.pc + 1;
}

// The rule hook of sub-command 7 is empty; its result is stored as 0.
uint32_t* empty_rule_hook(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  SeqSetResult(cmd.thread, 0);
  return o.next;
}

uint32_t* fighter_counters(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  BtlCarryOver(reinterpret_cast<FighterObject*>(*o.op[0]), op_int(o.op[1]));
  return o.next;
}

// ---- group 60: tables installed from the package (A, then the table's offset inline)

struct Install {
  int32_t kind;
  const void* table;
};

// The table's bytes must end inside user memory before anything is copied from them.
const void* checked_table(const SeqCmd& cmd, uint32_t offset, uint32_t bytes) {
  const uint8_t* table = PkgDataPtr(cmd.context, offset);
  SeqCheckBytes(cmd, SeqWordOf(table), bytes);
  return table;
}

constexpr uint32_t kNameRowBytes = 11;
constexpr int32_t kSetTableKind = 11, kRuleTableKind = 10;

// The table's size by command and kind; 0 when the kind installs nothing.
uint32_t install_bytes(uint32_t sub, int32_t kind) {
  switch (sub) {
    case 30: return kind == 0 ? kModeRecords0 * sizeof(ModeRecord) : kind == 1 ? kModeRecords1 * sizeof(ModeRecord) : 0;
    case 31: return sizeof AttachValueTable;
    case 32: return sizeof AttachMaterials;
    case 33: return kAttachLoadouts * sizeof(AttachLoadoutSource);
    case 34: return kind == 1 ? kGdStatRows * kNameRowBytes : kind == 0 ? kGdStatShortRows * kNameRowBytes : 0;
    case 36:
      if (kind == kSetTableKind) return sizeof GameMode3.set_ids;
      if (kind == kRuleTableKind) return kMode3Rules * kMode3RuleSourceBytes;
      return GdInstallTableBytes(kind);
    default: return sizeof(int32_t) * kGdRecordWords;
  }
}

void install(uint32_t sub, const Install& in, uint32_t bytes) {
  switch (sub) {
    case 30: GdInstallCharTable(in.kind, in.table); break;
    case 31: AttachLoadValueTable(in.table, bytes); break;
    case 32: AttachLoadMaterials(in.table, bytes); break;
    case 33: AttachBuildLoadouts(static_cast<const AttachLoadoutSource*>(in.table), bytes); break;
    case 34:
      if (in.kind == 1) GdInstallNameTable(in.table);
      else GdInstallNameTableShort(in.table);
      break;
    case 36:
      if (in.kind == kSetTableKind) ProgLoadSetTable(in.table);
      else if (in.kind == kRuleTableKind) ProgLoadRules(in.table);
      else GdInstallTable(in.table, in.kind);
      break;
    default: GdInstallRewardTable(in.table); break;
  }
}

uint32_t* install_table(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t kind = op_int(o.op[0]);
  const uint32_t sub = SeqSubOf(cmd.pc);
  const uint32_t bytes = install_bytes(sub, kind);
  // A kind without a table installs nothing; the statistic tables stop the game for a kind
  // they do not know.
  if (bytes != 0 || sub == 36) install(sub, {kind, checked_table(cmd, *o.next, bytes)}, bytes);
  return o.next + 1;
}

// Operands read and inline words stepped over, nothing done (arg: inline words; the sub-command
// says how many operands).
uint32_t* reserved_one(const SeqCmd& cmd) { return SeqOperands<1>(cmd).next + cmd.arg; }
uint32_t* reserved_two(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next + cmd.arg; }

constexpr SeqSubRow kSetupRows[] = {
    {0, kResetForMode, one_operand},  {1, kRoundStep, one_operand},      {2, kCheckState, one_operand},
    {3, kApplyEntries, one_operand},  {4, kEntrySlot, one_operand},      {5, kModeDataReset, no_operand},
    {6, kStageCounters, no_operand},  {7, 0, empty_rule_hook},           {8, 0, fighter_counters},
    {9, kTeamCounters, one_operand},  {10, kBattleSetup, one_operand},   {11, kReserved, no_operand},
    {12, kModeValue, one_operand},    {13, kRoundsClear, no_operand},    {14, kClashRefresh, no_operand},
    {15, kBattleWordSet, one_operand}, {16, kClashWord, no_operand},     {17, kEventStep, no_operand},
    {30, 0, install_table},           {31, 0, install_table},            {32, 0, install_table},
    {33, 0, install_table},           {34, 0, install_table},            {35, 1, reserved_one},
    {36, 0, install_table},           {37, 0, install_table},
};
constexpr SeqSubTable kSetupTable = SeqSubTableOf(kSetupRows);

// ---- group 62: rewards

uint32_t* rank_defaults(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  GdRankInit();
  return o.next;
}

// Records are numbered from 1 to the table's end; outside, the answer is 0 and nothing is kept.
bool reward_index(int32_t i) { return i >= 1 && i <= kGdRecordWords; }

uint32_t* record_best(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const int32_t i = op_int(o.op[0]);
  SeqSetResult(cmd.thread, reward_index(i) ? static_cast<uint32_t>(GdRecordBest(i, op_int(o.op[1]))) : 0);
  return o.next;
}

uint32_t* record_get(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t i = op_int(o.op[0]);
  SeqSetResult(cmd.thread, reward_index(i) ? static_cast<uint32_t>(GdRecordGet(i)) : 0);
  return o.next;
}

uint32_t* reward_query(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const auto kind = static_cast<int32_t>(*o.next);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(GdRewardQuery(kind, op_int(o.op[0]), op_int(o.op[1]))));
  return o.next + 1;
}

uint32_t* reward_check(const SeqCmd& cmd) {
  SeqOperands<4> o(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(GdRewardCheck(op_int(o.op[0]), op_int(o.op[1]))));
  return o.next;
}

constexpr SeqSubRow kRewardRows[] = {
    {0, 0, rank_defaults}, {1, 2, reserved_two}, {2, 2, reserved_one}, {3, 1, reserved_two},
    {4, 0, record_best},   {5, 0, record_get},   {10, 0, reward_query}, {11, 0, reward_check},
};
constexpr SeqSubTable kRewardTable = SeqSubTableOf(kRewardRows);

// ---- group 65: paths

constexpr uint32_t kPathBytes = kGdPathMax + 1;

// A and B, the suffix, then the four words popped from the stack: id, variant, number, sub.
uint32_t* build_path(const SeqCmd& cmd, const SeqOperands<2>& o, const char* suffix) {
  const uint32_t buffer = *o.op[0];
  SeqCheckBytes(cmd, buffer, kPathBytes);
  int32_t s[4];
  for (int32_t& word : s) word = static_cast<int32_t>(SeqPop(cmd.context, cmd.thread));
  build_resource_path(reinterpret_cast<char*>(buffer), op_int(o.op[1]), s[0], s[1], s[2], s[3], suffix);
  return o.next;
}

uint32_t* path_build(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  return build_path(cmd, o, "");
}

uint32_t* path_build_suffix(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  build_path(cmd, o, SeqTextAt(SeqWordOf(o.next)));
  return SeqSkipText(o.next);
}

constexpr SeqSubRow kPathRows[] = {{0, 0, path_build}, {1, 0, path_build_suffix}};
constexpr SeqSubTable kPathTable = SeqSubTableOf(kPathRows);

}  // namespace

extern "C" uint32_t* SeqGroupBattleSetup(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSetupTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupRewards(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kRewardTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupPaths(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kPathTable, context, thread, pc);
}
