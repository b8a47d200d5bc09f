// Group 68: the game's persistent progress as the scripts see it: character facts, unlock
// flags, the save record's progress words and flag sets, the goal-battle tables, the script
// mode and its parameters, the statistics counters, the fighters' battle statistics and the
// digits of a result clock; and the system odds and ends of the menus (the 2D queue, frame
// pacing, the development switches). The operands are value words (a value, or a text-table entry).
#include "battle/battle_handicaps.h"
#include "battle/battle_state.h"
#include "battle/battle_stats.h"
#include "battle/prog_tables.h"
#include "battle/stage_records.h"
#include "battle/unlock_flags.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "fighters/chr_slots.h"
#include "fighters/frames_clock.h"
#include "gamedata/gd_chars.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_rewards.h"
#include "network/adhoc_link.h"
#include "network/save_flags.h"
#include "network/save_record.h"
#include "script/seq_commands.h"
#include "script/seq_layout_access.h"
#include "script/seq_progress_rows.h"
#include "sdk/system.h"
#include "ui2d/draw2d.h"

// Carries out the script commands that read and change lasting progress, battle results and a few
// menu settings. SeqGroupProgress passes the thread to SeqRunSub with a table that pairs command
// numbers with handlers. A handler here decodes its operands, usually into Values, calls the save,
// battle or game-data code, leaves an answer through SeqSetResult if it has one, and returns the
// address of the next command. Most state is shared through GameSave and GameBattle, while the
// script mode and its four parameters live here. Order matters for those two: setting a listed
// mode replaces parameters a script wrote earlier.
GAME_PIN(SEQ_SCRIPT_MODE) int32_t SeqScriptMode;
// Loaded as a block by script_mode_set and then changed word by word through script_param_set. A
// mode without a row in kModeParams leaves the old values in place.
GAME_PIN(SEQ_SCRIPT_PARAMS) int32_t SeqScriptParams[kSeqScriptParams];

namespace {

using Values = SeqProgressValues;

// Keeps the bits of a signed answer unchanged, so -1 is stored as 0xFFFFFFFF and reads as -1 again
// when taken as signed.
uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

// ---- characters and unlocks

uint32_t* char_alt(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(GdCharAltId(o.v[0])));
  return o.next;
}

uint32_t* char_same(const SeqCmd& cmd) {
  const Values o(cmd);
  // The answer is cut to its low byte, so the script sees a value from 0 to 255.
  SeqSetResult(cmd.thread, result(GdCharSame(o.v[0], o.v[1], o.v[2])) & 0xFF);
  return o.next;
}

uint32_t* char_flags(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(GdCharFlags(o.v[0])));
  return o.next;
}

uint32_t* char_base(const SeqCmd& cmd) {
  const Values o(cmd);
  // A second operand of 0 asks for the first form; any other value asks for the base id.
  SeqSetResult(cmd.thread, result(o.v[1] == 0 ? GdCharFirstForm(o.v[0]) : GdBaseCharId(o.v[0])));
  return o.next;
}

enum UnlockOp : uint8_t { kUnlockTest, kUnlockClear, kUnlockSet };

// One body serves the three unlock commands, so their operand is decoded in one place. The test is
// the one form that writes a result here; clear and set leave none.
uint32_t* unlock_op(const SeqCmd& cmd, UnlockOp op) {
  const Values o(cmd);
  switch (op) {
    case kUnlockTest: SeqSetResult(cmd.thread, result(ProgTestUnlock(o.v[0]))); break;
    case kUnlockClear: ProgClearUnlock(o.v[0]); break;
    default: ProgSetUnlock(o.v[0]); break;
  }
  return o.next;
}
uint32_t* unlock_test(const SeqCmd& cmd) { return unlock_op(cmd, kUnlockTest); }
uint32_t* unlock_clear(const SeqCmd& cmd) { return unlock_op(cmd, kUnlockClear); }
uint32_t* unlock_set(const SeqCmd& cmd) { return unlock_op(cmd, kUnlockSet); }

// ---- progress words, thresholds, the save record's flags

constexpr int32_t kRuleSelectorWord = 8, kRuleRowWord = 9, kRuleRows = 10;

// Progress word i (0-18); index 9 stands for row 9 + the rule selector (word 8).
int32_t& progress_word(const SeqCmd& cmd, int32_t index) {
  // The index is widened to 64 bits because the selector added below comes from the save record: 9
  // plus a very large word would overflow 32 bits before the range check.
  int64_t i = index;
  // With word 8 holding 3, index 9 leads to word 12. A selector of 10 would give 19, which the
  // check below refuses.
  if (index == kRuleRowWord) i += GameSave.progress[kRuleSelectorWord];
  // The check comes after the shift, so it covers direct and selected indexes alike. It relies on
  // SeqFatal not returning, since the next line indexes the array.
  if (i < 0 || i >= kSaveProgressWords) SeqFatal(cmd.context, cmd.pc, "progress word outside 0-18");
  return GameSave.progress[i];
}

// Index 9 writes the row chosen by word 8, so a script sets word 8 first: with 2 stored there,
// writing 5 to index 9 puts 5 in word 11.
uint32_t* progress_word_set(const SeqCmd& cmd) {
  const Values o(cmd);
  progress_word(cmd, o.v[0]) = o.v[1];
  return o.next;
}

// Uses the same mapping as the setter, so index 9 gives the selected row and not word 9 itself.
// progress_row_get reads a row without the selector.
uint32_t* progress_word_get(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(progress_word(cmd, o.v[0])));
  return o.next;
}

// The operand counts rows from 0 and ignores the selector: 0 reads word 9 and 9 reads word 18.
uint32_t* progress_row_get(const SeqCmd& cmd) {
  const Values o(cmd);
  const int64_t i = int64_t{kRuleRowWord} + o.v[0];
  // The lower bound is the first row and not 0, so a negative operand cannot reach words 0-8 in
  // front of the rows.
  if (i < kRuleRowWord || i >= kSaveProgressWords) SeqFatal(cmd.context, cmd.pc, "progress word outside 0-18");
  SeqSetResult(cmd.thread, result(GameSave.progress[i]));
  return o.next;
}

// Folds ten comparisons into one bit: a single word among 9-18 that differs from 5 turns the
// answer to 0.
uint32_t* progress_all_five(const SeqCmd& cmd) {
  uint32_t all = 1;
  for (int32_t k = 0; k < kRuleRows; ++k) all &= GameSave.progress[kRuleRowWord + k] == 5 ? 1u : 0u;
  // The answer goes to the condition register alone; the result register keeps what it held.
  cmd.thread->r[kSeqCondition] = all;
  return cmd.pc + 1;
}

// The rule battle's challenge (progress word 8) handicaps the fighters it names.
uint32_t* apply_rule_selector(const SeqCmd& cmd) {
  Mode3Handicaps();
  return cmd.pc + 1;
}

// Word 100 of the table is the battle's stage grade, the word right after it.
int32_t& threshold(const SeqCmd& cmd, int32_t index) {
  // The index kProgThresholds itself passes although it lies one past the array, because the next
  // line sends it to the stage grade and never uses it as an array index.
  if (index < 0 || index > kProgThresholds) SeqFatal(cmd.context, cmd.pc, "threshold word outside 0-100");
  return index == kProgThresholds ? GameStageResult.grade : ProgThresholds[index];
}

// Writes through the reference from threshold, so index 100 changes the grade in GameStageResult
// and not the table.
uint32_t* threshold_set(const SeqCmd& cmd) {
  const Values o(cmd);
  threshold(cmd, o.v[0]) = o.v[1];
  return o.next;
}

uint32_t* threshold_get(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(threshold(cmd, o.v[0])));
  return o.next;
}

// Divides the operations: 0-3 are passed on without an answer, and 4 is the one that returns a
// value.
constexpr int32_t kMaskTest = 4;

// The operands come as operation, then mask, the reverse of the order SaveFlagWord1Op takes. An
// operation outside 0-4 changes nothing, yet its operands are still stepped over.
uint32_t* save_mask_op(const SeqCmd& cmd) {
  const Values o(cmd);
  const int32_t op = o.v[0];
  const auto mask = static_cast<uint32_t>(o.v[1]);
  if (op == kMaskTest) SeqSetResult(cmd.thread, result(SaveFlagWord1Op(mask, op)));
  else if (op >= 0 && op < kMaskTest) SaveFlagWord1Op(mask, op);
  return o.next;
}

constexpr int32_t kFlagSetBits = 56, kFlagWordSet = 3;

// Sets 0-2 of 56 bits: op 0 sets, 1 clears, 2 tests.
void flag56_op(const SeqCmd& cmd, int32_t set, int32_t op, int32_t bit) {
  // The flag number is checked before the operation is looked at, so a bad number stops the game
  // even when the operation is one that does nothing.
  if (bit < 0 || bit >= kFlagSetBits) SeqFatal(cmd.context, cmd.pc, "save flag outside 0-55");
  // These tables are indexed by set without a check of their own; save_flag_op has already limited
  // it to 0-2 by sending set 3 elsewhere.
  static void (*const kSet[3])(int32_t) = {SaveSetFlag56a, SaveSetFlag56b, SaveSetFlag56c};
  static void (*const kClear[3])(int32_t) = {SaveClearFlag56a, SaveClearFlag56b, SaveClearFlag56c};
  static int32_t (*const kTest[3])(int32_t) = {SaveTestFlag56a, SaveTestFlag56b, SaveTestFlag56c};
  switch (op) {
    case 0: kSet[set](bit); break;
    case 1: kClear[set](bit); break;
    case 2: SeqSetResult(cmd.thread, result(kTest[set](bit))); break;
    default: break;
  }
}

// Set 3, the 16-bit flag word: op 0 ORs the bits in, 1 clears them, 2 tests them.
enum FlagWordOp : int32_t { kWordOr = 1, kWordClear = 2, kWordTest = 3 };

// Script operations 0, 1 and 2 become 1, 2 and 3 for SaveFlagWord2Op, so the two numberings must
// not be mixed.
void flag_word_op(const SeqCmd& cmd, int32_t op, uint32_t bits) {
  switch (op) {
    case 0: SaveFlagWord2Op(kWordOr, bits); break;
    case 1: SaveFlagWord2Op(kWordClear, bits); break;
    case 2: SeqSetResult(cmd.thread, SaveFlagWord2Op(kWordTest, bits) & 0xFFFF); break;
    default: break;
  }
}

// The third operand changes meaning with the set. For sets 0-2 the value 5 names flag 5, while for
// set 3 it is a mask that covers bits 0 and 2.
uint32_t* save_flag_op(const SeqCmd& cmd) {
  const Values o(cmd);
  const int32_t set = o.v[0];
  if (set < 0 || set > kFlagWordSet) SeqFatal(cmd.context, cmd.pc, "save flag set outside 0-3");
  if (set == kFlagWordSet) flag_word_op(cmd, o.v[1], static_cast<uint32_t>(o.v[2]));
  else flag56_op(cmd, set, o.v[1], o.v[2]);
  return o.next;
}

uint32_t* progress_short_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(SaveGetValue16()));
  return cmd.pc + 1;
}

// ---- the goal-battle tables

uint32_t* mode_field(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(GdModeField(o.v[0], o.v[1], o.v[2])));
  return o.next;
}

// Operations 0-3 read, 4 marks a record and 5 clears the last stage. The caller must have checked
// the index against the chosen table, since the reads below do not.
int32_t goal_table_value(int32_t table, int32_t index, int32_t op) {
  SaveRecord& s = GameSave;
  const bool first = table == 0;
  switch (op) {
    case 0: return first ? s.last_stage_1 : s.last_stage_2;
    case 1: return first ? static_cast<int8_t>(s.new_record_fill[index]) : 0;
    // The signed cast makes the 0xFF bytes written by goal_table_reset read as -1, distinct from
    // the 1 that goal_unlock_all stores. Table 1 has no such list here and gives 0.
    case 2: return first ? s.stage_cleared_1[index] : s.progress_list[index];
    case 3: return first ? s.stage_first_clear_1[index] : s.stage_first_clear_2[index];
    case 4: {
      // The record marked is the one at the battle's table index, not the one the script named;
      // the script's index merely had to pass the caller's check.
      const int32_t current = GameBattle.table_index;
      const int32_t records = first ? kSaveStages1 : kSaveStages2;
      // The record the battle plays, as the table's own index is; none outside the table.
      if (current >= 0 && current < records) (first ? s.stage_cleared_1 : s.progress_list)[current] = 1;
      return 0;
    }
    case 5: (first ? s.last_stage_1 : s.last_stage_2) = 0; return 0;
    default: return 0;
  }
}

// Operands are table, index and operation. A table other than 0 or 1 stops the game, while an
// index outside the table is skipped quietly.
uint32_t* goal_table(const SeqCmd& cmd) {
  const Values o(cmd);
  const int32_t table = o.v[0], index = o.v[1];
  if (table != 0 && table != 1) SeqFatal(cmd.context, cmd.pc, "goal table outside 0-1");
  const int32_t records = table == 0 ? kSaveStages1 : kSaveStages2;
  // An index out of range skips the operation as well as the result. Operation 5, for example,
  // does not use the index, but with index -1 it leaves the last stage as it was.
  if (index >= 0 && index < records) SeqSetResult(cmd.thread, result(goal_table_value(table, index, o.v[2])));
  return o.next;
}

uint32_t* goal_grade(const SeqCmd& cmd) {
  const FighterObject* f = ChrGetByPlayer(0);
  // When player 0's fighter carries this flag, player 2's fighter is graded in its place; if
  // player 2 has no object, player 0's stays.
  if (f != nullptr && (f->state_flags & 0x80000) != 0) {
    if (const FighterObject* second = ChrGetByPlayer(2)) f = second;
  }
  SeqSetResult(cmd.thread, result(ProgGradeLife(f, GameBattle.table_index)));
  return cmd.pc + 1;
}

// The goal battle at the current table index: its rule flags prepared before it starts.
uint32_t* goal_prepare(const SeqCmd& cmd) {
  ProgStageStart();
  return cmd.pc + 1;
}

// How many unlocks the last won goal battle gave for the first time.
uint32_t* goal_word_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(ProgNewUnlockCount()));
  return cmd.pc + 1;
}

// Operand 1 takes over the first-clear mark of the last stage and then wipes those marks; operand
// 0 wipes the progress of the first table. Other values change nothing.
uint32_t* goal_table_reset(const SeqCmd& cmd) {
  const Values o(cmd);
  SaveRecord& s = GameSave;
  if (o.v[0] == 1) {
    const int32_t i = s.last_stage_1;
    if (i < 0 || i >= kSaveStages1) SeqFatal(cmd.context, cmd.pc, "goal table index outside 0-51");
    // Must be copied before the memset below, which would otherwise leave 0 here whatever the
    // stage had.
    GameStageResult.first_clear = s.stage_first_clear_1[i];
    memset(s.stage_first_clear_1, 0, sizeof s.stage_first_clear_1);
  } else if (o.v[0] == 0) {
    s.last_stage_1 = 0;
    memset(s.stage_first_clear_1, 0, sizeof s.stage_first_clear_1);
    memset(s.stage_seen_1, 0, sizeof s.stage_seen_1);
    memset(s.stage_cleared_1, 0, sizeof s.stage_cleared_1);
    // Filled with 0xFF and not 0, so that operation 1 of goal_table reports -1 for a record that
    // has had no value since the reset.
    memset(s.new_record_fill, 0xFF, sizeof s.new_record_fill);
  }
  return o.next;
}

// The goal battles' three unlock ranges, 52 flags each.
constexpr int32_t kGoalUnlocks[] = {8, 60, 112};

// The operand does not affect the outcome; it is decoded to find the next command.
uint32_t* goal_unlock_all(const SeqCmd& cmd) {
  const Values o(cmd);
  SaveRecord& s = GameSave;
  // One pass serves the three unlock ranges and the save lists. Index 0 sets unlocks 8, 60 and
  // 112, and index 51 sets 59, 111 and 163, so the ranges adjoin without overlapping.
  for (int32_t i = 0; i < kSaveStages1; ++i) {
    for (const int32_t first : kGoalUnlocks) ProgSetUnlock(first + i);
    s.stage_first_clear_1[i] = 1;
    s.stage_seen_1[i] = 1;
    s.stage_cleared_1[i] = 1;
    s.new_record_fill[i] = 1;
  }
  return o.next;
}

// Reads its operand with SeqOp1 and stores it unchecked. goal_table_reset with operand 1 later
// uses this value as an index and stops the game if it is outside 0-51.
uint32_t* goal_select(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  GameSave.last_stage_1 = SeqInt(value);
  return next;
}

constexpr int32_t kGoalMode = 2, kGoalSubMode = 1, kEmptyField = 26, kNetMode = 7;

// The mode tests come first, so the table field is looked up only in mode 2 with sub-mode 1; in
// other modes the answer is 0.
uint32_t* goal_field_empty(const SeqCmd& cmd) {
  const BattleState& b = GameBattle;
  const bool empty = b.game_mode == kGoalMode && b.game_sub_mode == kGoalSubMode &&
                     GdModeField(0, b.table_index, kEmptyField) == -2;
  SeqSetResult(cmd.thread, empty ? 1 : 0);
  return cmd.pc + 1;
}

// The console whose side won a wireless goal battle marks it: the first win once, every win.
constexpr int32_t kNetWinFirst0 = 264, kNetWin0 = 212, kNetWinFirst1 = 290, kNetWin1 = 238;

// The two consoles use separate flag ranges. At table index 4, own index 0 with side 1 winning
// gives flags 216 and 268; a nonzero own index with side 2 winning gives 242 and 294. Other
// pairings mark nothing.
uint32_t* net_goal_win(const SeqCmd& cmd) {
  uint32_t* winner = nullptr;
  uint32_t* next = SeqOp1(cmd, &winner);
  // The operand has already been decoded, so in another mode the script still continues at the
  // right word.
  if (GameBattle.game_mode != kNetMode) return next;
  const int32_t k = GameBattle.table_index, own = AdhocGetOwnIndex(), side = SeqInt(winner);
  int32_t win, first_win;
  if (own == 0 && side == 1) {
    win = kNetWin0 + k;
    first_win = kNetWinFirst0 + k;
  } else if (own != 0 && side == 2) {
    win = kNetWin1 + k;
    first_win = kNetWinFirst1 + k;
  } else {
    return next;
  }
  // The tests must precede the line that sets the win flag; after it, the first-win flag could
  // never be set. On a later win the win flag is already there and the first-win flag is not
  // touched.
  if (ProgTestUnlock(win) == 0 && ProgTestUnlock(first_win) == 0) ProgSetUnlock(first_win);
  ProgSetUnlock(win);
  return next;
}

// ---- the script mode and its parameters

struct ModeParams {
  int32_t mode;
  int32_t params[kSeqScriptParams];
};
// Starting parameters by mode. The mode numbers are distinct, so at most one row is copied.
constexpr ModeParams kModeParams[] = {
    {2, {1, 2, 3, 4}}, {1, {5, 10, 15, 27}}, {0, {1, 1, 0, 0}}, {-1, {0, 0, 0, 0}}};

// Stores the mode even when no row matches. Mode 1 loads 5, 10, 15 and 27, while a mode such as 7
// keeps the parameters of the mode before it.
uint32_t* script_mode_set(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqScriptMode = o.v[0];
  for (const ModeParams& row : kModeParams) {
    if (row.mode == o.v[0]) memcpy(SeqScriptParams, row.params, sizeof SeqScriptParams);
  }
  return o.next;
}

uint32_t* script_mode_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(SeqScriptMode));
  return cmd.pc + 1;
}

// Returns a reference so that the setter and getter share one range check.
int32_t& script_param(const SeqCmd& cmd, int32_t index) {
  if (index < 0 || index >= kSeqScriptParams) SeqFatal(cmd.context, cmd.pc, "script parameter outside 0-3");
  return SeqScriptParams[index];
}

// The new value lasts until script_mode_set next picks a mode that has a row.
uint32_t* script_param_set(const SeqCmd& cmd) {
  const Values o(cmd);
  script_param(cmd, o.v[0]) = o.v[1];
  return o.next;
}

uint32_t* script_param_get(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(script_param(cmd, o.v[0])));
  return o.next;
}

// ---- counters and statistics

uint32_t* event_count_add(const SeqCmd& cmd) {
  const Values o(cmd);
  // The operand runs against the letters: 2 counts A, 1 counts B and 0 counts C. Other values
  // count nothing.
  switch (o.v[0]) {
    case 2: BtlCountA(); break;
    case 1: BtlCountB(); break;
    case 0: BtlCountC(); break;
    default: break;
  }
  return o.next;
}

uint32_t* run_clear_count(const SeqCmd& cmd) {
  const Values o(cmd);
  BtlCountPlays(o.v[0], o.v[1]);
  return o.next;
}

uint32_t* reward_for_result(const SeqCmd& cmd) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, result(GdRewardForResult(o.v[0], o.v[1], o.v[2])));
  return o.next;
}

constexpr int32_t kClockDigits = 6, kBlankedDigits = 3;

// Splits a score record's time into six digits and returns the one asked for, or -1 where a
// leading zero is to stay blank.
uint32_t* clock_digit(const SeqCmd& cmd) {
  const Values o(cmd);
  const int32_t record = o.v[0], which = o.v[1];
  if (record < 0 || record >= kScoreRecords) SeqFatal(cmd.context, cmd.pc, "score record outside 0-3");
  if (which < 0 || which >= kClockDigits) SeqFatal(cmd.context, cmd.pc, "clock digit outside 0-5");
  int32_t m = 0, s = 0, h = 0;
  FramesToClock(GameBattle.scores[record].time, &m, &s, &h);
  int32_t digits[kClockDigits] = {m / 10, m % 10, s / 10, s % 10, h / 10, h % 10};
  // Blanking stops at the first digit that is not 0 and covers the first three at most. Parts 0, 7
  // and 5 give -1, -1, -1, 7, 0, 5, while parts 1, 5 and 0 give -1, 1, 0, 5, 0, 0.
  for (int32_t i = 0; i < kBlankedDigits && digits[i] == 0; ++i) digits[i] = -1;
  SeqSetResult(cmd.thread, result(digits[which]));
  return o.next;
}

constexpr uint32_t kStatCounters = 11264;  // FighterObject: eleven battle statistics words
constexpr int32_t kStats = 11, kStatLimit = 9999;
constexpr uint32_t kHasPartner = 0x60000000, kHelperObject = 0x8, kHandsOver = 0x80000;
constexpr int32_t kTwoHelperCharacter = 44, kFullBestCharacter = 55;

// Reaches counter k by byte offset from the start of the object: k = 6 lies at 11264 + 24 = 11288.
// Neither the pointer nor k is checked, so callers keep f non-null and k within 0-10.
int32_t& stat(FighterObject* f, int32_t k) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(f) + kStatCounters)[k];
}

// Object links are kept as 32-bit words that hold addresses; a word of 0 becomes a null pointer.
FighterObject* object_at(uint32_t word) { return reinterpret_cast<FighterObject*>(word); }

// A link counts only when it leads to an object with the helper flag; an empty link or another
// kind of object adds 0.
int32_t helper_stat(uint32_t link, int32_t k) {
  FighterObject* h = object_at(link);
  return h != nullptr && (h->state_flags & kHelperObject) != 0 ? stat(h, k) : 0;
}

// Caps from above only; a negative value passes unchanged.
int32_t limited(int32_t v, int32_t limit) { return v > limit ? limit : v; }

// Combines a fighter's counter with its partner's, by a rule that depends on the counter. The
// usual rule is a capped sum: 6000 and 5000 give 9999. The stored counters are not changed.
int32_t fighter_stat(FighterObject* f, int32_t k) {
  // Either bit of the mask is enough to follow the partner link, and the link may still be null,
  // which is why p is tested again below.
  FighterObject* p = (f->attach_flags & kHasPartner) != 0 ? object_at(f->partner) : nullptr;
  const int32_t own = stat(f, k), partner = p != nullptr ? stat(p, k) : 0;
  switch (k) {
    // Counter 3 also takes in what a helper object scored, and for character 44 a second helper
    // reached through the other companion link.
    case 3: {
      int32_t sum = own + partner + helper_stat(f->next_companion, k);
      if (f->character == kTwoHelperCharacter) sum += helper_stat(f->last_companion, k);
      return limited(sum, kStatLimit);
    }
    // The tenths are cut before they are added: 19 and 19 give 1 + 1 = 2, not 3.
    case 4: return limited(own / 10 + partner / 10, kStatLimit);
    case 6: {
      const bool full = f->character == kFullBestCharacter || (p != nullptr && p->character == kFullBestCharacter);
      // Takes the better of the two and not their sum. An own value of 120 against 40 shows as 99,
      // or as 100 when either fighter is character 55.
      return limited(own > partner ? own : partner, full ? 100 : 99);
    }
    default: return limited(own + partner, kStatLimit);
  }
}

uint32_t* fighter_stat_get(const SeqCmd& cmd) {
  const Values o(cmd);
  FighterObject* f = ChrGetByPlayer(o.v[0]);
  const int32_t k = o.v[1];
  // Both conditions are tested before fighter_stat runs, because it follows the pointer and
  // indexes by k without checks. A missing fighter or a bad index answers 0.
  SeqSetResult(cmd.thread, f != nullptr && k >= 0 && k < kStats ? result(fighter_stat(f, k)) : 0);
  return o.next;
}

constexpr int32_t kBestCombo = 6, kBestComboLimit = 100;

// Raises the player's own counter by one and leaves the partner's alone; fighter_stat joins them
// on reading. The result is 0 whether or not anything was counted.
uint32_t* fighter_stat_add(const SeqCmd& cmd) {
  const Values o(cmd);
  FighterObject* f = ChrGetByPlayer(o.v[0]);
  const int32_t k = o.v[1];
  if (f != nullptr && k >= 0 && k < kStats) {
    int32_t& counter = stat(f, k);
    // The counter stops at its limit instead of growing past it: 100 for counter 6 and 9999 for
    // the others.
    if (counter < (k == kBestCombo ? kBestComboLimit : kStatLimit)) ++counter;
  }
  SeqSetResult(cmd.thread, 0);
  return o.next;
}

constexpr uint32_t kWirelessLimit = 99999;

// Works only in the network mode. A nonzero operand adds to the battle and net counts, while the
// wireless total rises either way.
uint32_t* net_battle_end(const SeqCmd& cmd) {
  const Values o(cmd);
  if (GameBattle.game_mode != kNetMode) return o.next;
  if (o.v[0] != 0) {
    GameAddBattleCount();
    GameAddNetCount();
  }
  uint32_t& count = GameOptions.wireless_battles;
  // Holds at 99999 once that is reached.
  if (count < kWirelessLimit) ++count;
  return o.next;
}

// ---- the menus' system odds and ends

constexpr uint32_t kFramePacing = 0x2000;

uint32_t* draw2d_reset(const SeqCmd& cmd) {
  Draw2dReset();
  return cmd.pc + 1;
}

uint32_t* frame_pacing_set(const SeqCmd& cmd) {
  const Values o(cmd);
  uint32_t& flags = GameSysWork.sys_flags;
  // Changes the one pacing bit and keeps the other system flags; any nonzero operand sets it.
  flags = o.v[0] == 0 ? flags & ~kFramePacing : flags | kFramePacing;
  return o.next;
}

uint32_t* gpi_poll(const SeqCmd& cmd) {
  const Values o(cmd);
  // The value read is dropped, and the script is given 0 whatever the call returns.
  sceKernelGetGPI();
  SeqSetResult(cmd.thread, 0);
  return o.next;
}

// Today's date as (year << 16) | (month << 8) | day.
uint32_t* date_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SysGetDate());
  return cmd.pc + 1;
}

// The reserved forms: their value words are stepped over.
uint32_t* reserved(const SeqCmd& cmd) { return Values(cmd).next; }

// A row holds the command number, the number of value words and the handler. The count must cover
// the highest operand the handler reads: char_same uses v[0] to v[2], so it has 3. Handlers that
// call SeqOp1 or SeqOp2 themselves have 0 here. Rows are grouped by subject and not sorted, so 6
// follows 254.
constexpr SeqSubRow kRows[] = {
    {0, 1, char_alt},            {1, 3, char_same},           {2, 1, char_flags},
    {3, 2, char_base},           {4, 0, draw2d_reset},        {5, 1, frame_pacing_set},
    {10, 1, unlock_test},        {11, 1, unlock_clear},       {12, 1, unlock_set},
    {13, 2, progress_word_set},  {14, 1, progress_word_get},  {15, 2, threshold_set},
    {16, 1, threshold_get},      {17, 0, progress_all_five},  {18, 1, progress_row_get},
    {19, 0, apply_rule_selector}, {100, 2, reserved},         {101, 2, reserved},
    {102, 2, save_mask_op},      {150, 3, save_flag_op},      {153, 0, progress_short_get},
    {200, 3, mode_field},        {201, 3, goal_table},        {202, 0, goal_grade},
    {203, 0, goal_prepare},      {204, 1, goal_table_reset},  {205, 0, goal_word_get},
    {206, 1, goal_unlock_all},   {207, 0, goal_select},       {208, 0, goal_field_empty},
    {209, 0, net_goal_win},      {210, 1, script_mode_set},   {211, 0, script_mode_get},
    {212, 2, script_param_set},  {213, 1, script_param_get},  {214, 1, gpi_poll},
    {221, 0, date_get},          {248, 1, event_count_add},   {249, 2, run_clear_count},
    {250, 3, reward_for_result}, {251, 2, clock_digit},       {252, 2, fighter_stat_get},
    {253, 2, fighter_stat_add},  {254, 1, net_battle_end},
    // ranking records, usage counts, data files
    {6, 3, SeqRecordStore},      {7, 2, SeqRecordGet},        {8, 0, SeqRecordUsageCount},
    {215, 1, SeqDataLoad},       {216, 1, SeqDataFree},       {217, 3, SeqDataRowByte},
    {218, 1, SeqDataRowCount},
    // the rule battle
    {151, 2, SeqRuleId},          {152, 2, SeqRuleSlotReset},  {155, 4, SeqRuleField},
    {156, 4, SeqRuleQuery},       {157, 0, SeqRuleCountGet},   {158, 2, SeqBracketLimitGet},
    {159, 2, SeqBracketPairGet},  {160, 2, SeqBracketEntryGet}, {161, 1, SeqRuleMatchDefault},
    {162, 2, SeqRuleMatch},       {163, 3, SeqRuleCheck},      {164, 2, SeqBracketSize},
    {165, 2, SeqRuleClassCount},  {166, 1, SeqBracketListGet}, {167, 2, SeqRuleRow},
    {168, 2, SeqRuleMode3Value},  {169, 1, SeqBracketGet},     {170, 2, SeqRuleStart},
    // items, loadouts, custom sets
    {20, 3, SeqItemSlot},        {22, 3, SeqLoadoutField},    {23, 3, SeqItemName},
    {24, 2, SeqMaterialByte},    {25, 2, SeqCustomClear},     {26, 4, SeqCustomSetItem},
    {27, 3, SeqCustomSetValue},  {28, 3, SeqCustomSetName},   {31, 3, SeqItemCount},
    {33, 3, SeqItemFlagOp},      {34, 0, SeqEntryItemsCheck}, {35, 0, SeqEntryItemsSetup},
    {36, 0, SeqLoadoutFlags},    {37, 0, SeqStatModCheck},    {220, 3, SeqSlotFieldSet},
    // names and saved teams
    {60, 1, SeqNameCodeCheck},   {61, 0, SeqNameClear},       {62, 2, SeqNameSet},
    {63, 3, SeqNameDefault},     {64, 4, SeqNamePair},        {65, 9, SeqSavedTeamStore},
    {66, 2, SeqSavedTeamReset},  {67, 6, SeqSavedTeamExtra},  {70, 3, SeqNameCodeGet},
    {71, 3, SeqSavedTeamApply},  {72, 3, SeqSavedTeamGet},    {73, 3, SeqSavedTeamSetName},
    {74, 1, SeqNameMarkSet},     {75, 0, SeqNameMarkGet},     {76, 2, SeqLoadoutIndexSet},
    {77, 1, SeqLoadoutIndexGet},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

// The group's entry point: it adds the table and returns the address from SeqRunSub, where the
// script goes on.
extern "C" uint32_t* SeqGroupProgress(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
