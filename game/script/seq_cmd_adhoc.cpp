// Group 135: the wireless menus' bridge to the ad hoc session: the session's form (link kind,
// this console's index, the number of consoles, the guest rank), the wireless-session flag
// word, the socket polling's place, and the calls whose answers are always 0.
#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "network/adhoc_link.h"
#include "network/ptp_transport.h"
#include "script/seq_commands.h"
#include "script/seq_vm.h"

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

constexpr int32_t kLinkSeveral = 2;

enum Query : uint8_t { kIsGuest, kLinkFlag, kOwnIndex, kNotSeveral, kZero };

// 1 in the wireless game when the session is not one of several consoles, else 0.
int32_t not_several() {
  return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() != kLinkSeveral ? 1 : 0;
}

int32_t query(uint32_t which) {
  switch (which) {
    case kIsGuest: return AdhocIsGuest();
    case kLinkFlag: return static_cast<int32_t>(SysGetLinkFlag());
    case kOwnIndex: return AdhocGetOwnIndex();
    case kNotSeveral: return not_several();
    default: return 0;
  }
}

uint32_t* plain_query(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(query(cmd.arg)));
  return cmd.pc + 1;
}

// Rows whose operand is read and the answer is 0 (`arg` 1) or nothing at all (0).
uint32_t* operand_zero(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  if (cmd.arg != 0) SeqSetResult(cmd.thread, 0);
  return o.next;
}

// A and B read, the answer 0; `arg` 1 also drops the word on top of the stack.
uint32_t* pair_zero(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  if (cmd.arg != 0) SeqPop(cmd.context, cmd.thread);
  SeqSetResult(cmd.thread, 0);
  return o.next;
}

// 1: the number of consoles; any other value: this console's index.
uint32_t* player_query(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t value = SeqInt(o.op[0]) == 1 ? AdhocGetPlayerCount() : AdhocGetOwnIndex();
  SeqSetResult(cmd.thread, result(value));
  return o.next;
}

enum Setter : uint8_t { kSetLinkFlag, kSetLinkKind };

uint32_t* value_set(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t value = SeqInt(o.op[0]);
  if (cmd.arg == kSetLinkFlag) {
    SysSetLinkFlag(static_cast<uint32_t>(value));
  } else {
    AdhocSetLinkKind(value);
  }
  return o.next;
}

uint32_t* poll_in_thread(const SeqCmd& cmd) {
  AdhocSetPollInThread(1);
  return cmd.pc + 1;
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

constexpr SeqSubRow kRows[] = {
    {21, kIsGuest, plain_query},      {24, 1, operand_zero},         {25, 1, pair_zero},
    {26, kZero, plain_query},         {27, 0, pair_zero},            {42, 0, operand_zero},
    {43, 0, operand_zero},            {53, 1, operand_zero},         {81, kLinkFlag, plain_query},
    {82, kSetLinkFlag, value_set},    {91, 0, player_query},         {101, 0, nothing},
    {114, kOwnIndex, plain_query},    {115, kNotSeveral, plain_query}, {133, 0, poll_in_thread},
    {134, kSetLinkKind, value_set},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupAdhoc(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
