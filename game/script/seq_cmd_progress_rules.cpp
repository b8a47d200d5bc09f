// Group 68's rule-battle rows: what the bracket of the current rule's participant count makes
// of its slots.
#include "battle/mode3_tournament.h"
#include "script/seq_progress_rows.h"

namespace {

// By form: a used slot, a group's third member (both a byte), the n-th used slot, a slot's
// rank among the used ones.
int32_t (*const kRuleRowForms[])(int32_t) = {ProgRuleTestBit, ProgRuleRowIs2, ProgRuleNthRow, ProgRuleRowRank};
constexpr uint32_t kByteForms = 2;

}  // namespace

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
