// Group 136: the ranking menus' bridge to the ranking session. Each sub-command calls one
// operation of the session or its client and hands back what the menu reads; the menus poll
// the status a frame at a time, so nothing here waits.
#include "core/base/sys_work.h"
#include "network/rank_boards.h"
#include "network/rank_getters.h"
#include "network/rank_lifecycle.h"
#include "network/rank_net.h"
#include "network/rank_session.h"
#include "network/rank_start.h"
#include "script/seq_commands.h"
#include "script/seq_vm.h"

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

// ---- operations with no operand

enum Plain : uint8_t {
  kBegin, kUpdate, kPoll, kStatus, kInit, kClientInit, kFreeResult, kGetStatus, kStop,
  kSameMonth, kRememberMonth, kTakeTime, kEnd, kReadBoards, kOwnEntry, kBoardCount, kRegistered,
};

// Two steps a frame when the frames are paced at 30 a second.
int32_t update_steps() { return (GameSysWork.sys_flags & kSysFlagPacedFrames) != 0 ? 2 : 1; }

int32_t own_entry_word() {
  const RankScoreEntry* entry = RankGetOwnEntry();
  return entry == nullptr ? -1 : entry->value;
}

// The value of a plain operation, or 0 for one that gives none.
int32_t plain(uint32_t which) {
  switch (which) {
    case kBegin: RankNetBegin(); return 0;
    case kUpdate: RankNetUpdate(update_steps()); return 0;
    case kPoll: return RankNetPoll();
    case kStatus: return RankNetGetStatus();
    case kInit: RankInit(); return 0;
    case kClientInit: return RankClientInit();
    case kFreeResult: RankFreeResult(); return 0;
    case kGetStatus: return RankGetStatus();
    case kStop: RankNetRequestStop(); return 0;
    case kSameMonth: return RankSameMonth();
    case kRememberMonth: RankRememberMonth(); return 0;
    case kTakeTime: RankTakeServerTime(); return 0;
    case kEnd: RankNetEnd(); return 0;
    case kReadBoards: return RankReadBoards();
    case kOwnEntry: return own_entry_word();
    case kBoardCount: return RankGetWord2(0);
    default: RankCheckRegistered(); return 0;
  }
}

uint32_t* plain_call(const SeqCmd& cmd) {
  plain(cmd.arg);
  return cmd.pc + 1;
}

uint32_t* plain_query(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(plain(cmd.arg)));
  return cmd.pc + 1;
}

// ---- operations of one operand's value

enum Valued : uint8_t {
  kBoardState, kListWord, kServerText, kResultWord, kTimePart, kReqValue, kBoardName, kSetMode,
  kMarkDone, kBoardIndex,
};

int32_t server_text(int32_t which) {
  if (which == 0) return RankGetServerStatus();
  if (which == 1) return static_cast<int32_t>(SeqWordOf(RankGetServerMessage()));
  return 0;
}

// `score_list` picks the score list's form (-1 without a result) over the plain one (0).
int32_t result_word(int32_t which, int32_t score_list) {
  if (which == 0) return RankGetWord2(score_list);
  if (which == 1) return RankGetWord3(score_list);
  return 0;
}

int32_t valued(uint32_t which, int32_t value) {
  switch (which) {
    case kBoardState: return RankBoardState(value);
    case kListWord: return result_word(value, 1);
    case kServerText: return server_text(value);
    case kResultWord: return result_word(value, 0);
    case kTimePart: return RankGetServerTimePart(value);
    case kReqValue: return RankGetReqValue(value);
    case kBoardName:
      return static_cast<int32_t>(SeqWordOf(RankMakeBoardName(value, GameRankSession.entry_name)));
    case kSetMode: RankSetMode(value); return 0;
    case kMarkDone: RankMarkDone(value); return 0;
    default: return RankBoardIndex(SeqTextAt(static_cast<uint32_t>(value)));
  }
}

uint32_t* valued_call(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  valued(cmd.arg, SeqInt(o.op[0]));
  return o.next;
}

uint32_t* valued_query(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqSetResult(cmd.thread, result(valued(cmd.arg, SeqInt(o.op[0]))));
  return o.next;
}

// ---- requests and entries

// A is the request number, B and C its first two values.
uint32_t* request_start(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  SeqSetResult(cmd.thread, result(RankStartRequest(SeqInt(o.op[0]), SeqInt(o.op[1]), SeqInt(o.op[2]), 0)));
  return o.next;
}

// A is the mode index, B the address of the five values (score, values 1-4).
uint32_t* new_entry(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const uint32_t values = *o.op[1];
  SeqCheckBytes(cmd, values, 5 * sizeof(int32_t));
  RankNewEntry(SeqInt(o.op[0]), reinterpret_cast<const int32_t*>(values));
  return o.next;
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

constexpr SeqSubRow kRows[] = {
    {0, kBegin, plain_call},           {1, kUpdate, plain_call},
    {2, kPoll, plain_query},           {3, kStatus, plain_query},
    {4, kInit, plain_call},            {5, kClientInit, plain_query},
    {6, 0, request_start},             {7, 0, nothing},
    {8, kFreeResult, plain_call},      {9, kGetStatus, plain_query},
    {10, kStop, plain_call},           {12, kBoardState, valued_query},
    {13, kSameMonth, plain_query},     {14, kRememberMonth, plain_call},
    {15, kTakeTime, plain_call},       {16, kEnd, plain_call},
    {20, kListWord, valued_query},     {21, kOwnEntry, plain_query},
    {22, kReadBoards, plain_query},    {25, kServerText, valued_query},
    {26, kResultWord, valued_query},   {27, kBoardCount, plain_query},
    {28, kTimePart, valued_query},     {29, kReqValue, valued_query},
    {40, kBoardName, valued_query},    {41, kSetMode, valued_call},
    {42, kMarkDone, valued_call},      {43, kRegistered, plain_call},
    {100, kBoardIndex, valued_query},  {101, 0, new_entry},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupRanking(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
