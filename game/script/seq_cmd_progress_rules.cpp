// Group 68's rule-battle rows: the current rule and its records, the tournament's entries,
// pairs, results and ranking, the rule checks, and what the bracket of the current rule's
// participant count makes of its slots. Results go to r19 and r21 unless a row says otherwise.
#include "battle/battle_state.h"
#include "battle/mode3_checks.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "script/seq_progress_rows.h"

namespace {

using Values = SeqProgressValues;

constexpr int32_t kContestMode = 3;
constexpr int32_t kFirstClass = -1, kLastClass = 9;

// A row whose result is `answer` of its value words (which may stop the game itself). One
// copy that every row's handler calls.
using Answer = int32_t (*)(const SeqCmd& cmd, const int32_t* v);

__attribute__((noinline)) uint32_t* answered(const SeqCmd& cmd, Answer answer) {
  const Values o(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(answer(cmd, o.v)));
  return o.next;
}

// By form: a used slot, a group's third member (both a byte), the n-th used slot, a slot's
// rank among the used ones.
int32_t (*const kRuleRowForms[])(int32_t) = {ProgRuleTestBit, ProgRuleRowIs2, ProgRuleNthRow, ProgRuleRowRank};
constexpr uint32_t kByteForms = 2;

int32_t low_byte(int32_t v) { return v & 0xFF; }

// Op 1 reads the current rule, op 0 makes A current and answers it.
int32_t rule_id(const SeqCmd& cmd, const int32_t* v) {
  switch (v[1]) {
    case 1: return ProgGetRuleId();
    case 0: ProgSetRuleId(v[0]); return v[0];
    default: SeqFatal(cmd.context, cmd.pc, "rule id op outside 0-1");
  }
}

int32_t rule_slot_reset(const SeqCmd& cmd, const int32_t* v) {
  if (v[1] != 0 && v[1] != 1) SeqFatal(cmd.context, cmd.pc, "rule slot op outside 0-1");
  return ProgResetOverride();
}

int32_t rule_field(const SeqCmd&, const int32_t* v) { return ProgGetRuleField(v[0], v[1], v[2], v[3]); }

// Form 0 asks the entry player C represents, another form entry C.
int32_t rule_query(const SeqCmd&, const int32_t* v) {
  return v[3] == 0 ? ProgPlayerEntryField(v[0], v[1], v[2]) : ProgEntryField(v[0], v[1], v[2]);
}

int32_t rule_count(const SeqCmd&, const int32_t*) { return ProgEntryCount(); }
int32_t bracket_limit(const SeqCmd&, const int32_t*) { return ProgHalfSlots(); }
int32_t bracket_pair(const SeqCmd&, const int32_t* v) { return ProgGetPair(v[0], v[1]); }
int32_t bracket_entry(const SeqCmd&, const int32_t* v) { return ProgRankField(v[0], v[1]); }
int32_t match_default(const SeqCmd&, const int32_t*) { return ProgAutoResultBlank(); }

// Form 1 decides the match of the sides' fighters, form 0 whether both sides are computers.
int32_t rule_match(const SeqCmd& cmd, const int32_t* v) {
  switch (v[1]) {
    case 1: return ProgAutoResultSides();
    case 0: return low_byte(ProgMode3Query(v[0]));
    default: SeqFatal(cmd.context, cmd.pc, "rule match form outside 0-1");
  }
}

// By kind C: the set restriction of rule A, a rule check, nothing, the availability of rule A,
// the spare byte read or cleared.
int32_t rule_check(const SeqCmd& cmd, const int32_t* v) {
  switch (v[2]) {
    case 0: return ProgApplySetRestriction(v[0]);
    case 1: return ProgCheckRule(v[0], v[1]);
    case 2: return 0;
    case 3: return low_byte(ProgRuleAvailable(v[0], v[1]));
    case 4: return ProgSpareByte();
    case 5: return ProgClearSpareByte();
    default: SeqFatal(cmd.context, cmd.pc, "rule check kind outside 0-5");
  }
}

int32_t bracket_size(const SeqCmd&, const int32_t* v) { return ProgBracketPow2(v[0]); }

int32_t rule_class_count(const SeqCmd& cmd, const int32_t* v) {
  if (v[0] < kFirstClass || v[0] > kLastClass) SeqFatal(cmd.context, cmd.pc, "rule class outside -1 to 9");
  return ProgCountRulesInGroup(v[0]);
}

int32_t bracket_list(const SeqCmd&, const int32_t* v) { return ProgGetResult(v[0]); }

// The player saved between battles: form 1 the flag word, form 0 the character (A = 0) or
// partner; only in a rule battle, where another form stops the game.
int32_t mode3_value(const SeqCmd& cmd, const int32_t* v) {
  if (GameBattle.game_mode == kContestMode && v[1] != 0 && v[1] != 1) {
    SeqFatal(cmd.context, cmd.pc, "rule value form outside 0-1");
  }
  return ProgQuerySaved(v[0], v[1]);
}

// Form 1 the knockout round, form 0 the next-pair cursor.
int32_t bracket_get(const SeqCmd& cmd, const int32_t* v) {
  switch (v[0]) {
    case 1: return ProgGetBracketStage();
    case 0: return ProgGetBracketPos();
    default: SeqFatal(cmd.context, cmd.pc, "bracket form outside 0-1");
  }
}

}  // namespace

uint32_t* SeqRuleId(const SeqCmd& cmd) { return answered(cmd, rule_id); }
uint32_t* SeqRuleSlotReset(const SeqCmd& cmd) { return answered(cmd, rule_slot_reset); }
uint32_t* SeqRuleField(const SeqCmd& cmd) { return answered(cmd, rule_field); }
uint32_t* SeqRuleQuery(const SeqCmd& cmd) { return answered(cmd, rule_query); }
uint32_t* SeqRuleCountGet(const SeqCmd& cmd) { return answered(cmd, rule_count); }
uint32_t* SeqBracketLimitGet(const SeqCmd& cmd) { return answered(cmd, bracket_limit); }
uint32_t* SeqBracketPairGet(const SeqCmd& cmd) { return answered(cmd, bracket_pair); }
uint32_t* SeqBracketEntryGet(const SeqCmd& cmd) { return answered(cmd, bracket_entry); }
uint32_t* SeqRuleMatchDefault(const SeqCmd& cmd) { return answered(cmd, match_default); }
uint32_t* SeqRuleMatch(const SeqCmd& cmd) { return answered(cmd, rule_match); }
uint32_t* SeqRuleCheck(const SeqCmd& cmd) { return answered(cmd, rule_check); }
uint32_t* SeqBracketSize(const SeqCmd& cmd) { return answered(cmd, bracket_size); }
uint32_t* SeqRuleClassCount(const SeqCmd& cmd) { return answered(cmd, rule_class_count); }
uint32_t* SeqBracketListGet(const SeqCmd& cmd) { return answered(cmd, bracket_list); }
uint32_t* SeqRuleMode3Value(const SeqCmd& cmd) { return answered(cmd, mode3_value); }
uint32_t* SeqBracketGet(const SeqCmd& cmd) { return answered(cmd, bracket_get); }

// Starts rule A (B not used), then sets up the contest's next battle on the stage record; the
// results are left as they were.
uint32_t* SeqRuleStart(const SeqCmd& cmd) {
  const Values o(cmd);
  ProgStartRule(o.v[0]);
  ProgSetupBattle(&GameBattle.stage);
  return o.next;
}

// A slot (A) by form (B); another form leaves the results as they were.
uint32_t* SeqRuleRow(const SeqCmd& cmd) {
  const int32_t n = SeqIntOf(cmd, cmd.pc + 1);
  const uint32_t form = static_cast<uint32_t>(SeqIntOf(cmd, cmd.pc + 2));
  if (form < sizeof kRuleRowForms / sizeof kRuleRowForms[0]) {
    const uint32_t value = static_cast<uint32_t>(kRuleRowForms[form](n));
    SeqSetResult(cmd.thread, form < kByteForms ? value & 0xFF : value);
  }
  return cmd.pc + 3;
}
