// Group 1, threads and flow: waits, starting, ending and awaiting threads, their extension
// flags, jumps, calls and returns on r21, counted jumps and loops, switch tables, the random
// jump and the system variables.
#include "core/base/game_rand.h"
#include "script/seq_commands.h"

namespace {

// The immediate and operand forms of a thread index.
int32_t thread_immediate(const SeqCmd& cmd) { return SeqSignedHalf23(cmd.pc); }

// ---- waits

// A wait acts only in a thread's own turn (and the stop event); in a hook or another event it
// just ends the run.
uint32_t* wait_for(const SeqCmd& cmd, uint32_t* next, uint32_t add, bool accumulate) {
  // Leaves before the wait and the stored address change, so the thread's own wait is not
  // disturbed by a hook or event.
  if (SeqInHookOrEvent(cmd.context)) return nullptr;
  // The immediate form replaces the wait and the operand form adds to it. With half a frame step
  // left, a wait of 2 becomes 2 steps in the first and 2.5 in the second.
  cmd.thread->r[kSeqWait] = accumulate ? cmd.thread->r[kSeqWait] + add : add;
  // Null gives the caller no address to continue from, so the command behind the wait has to be
  // stored here.
  cmd.thread->r[kSeqPc] = SeqWordOf(next);
  return nullptr;
}

uint32_t* wait_frames(const SeqCmd& cmd) {
  return wait_for(cmd, cmd.pc + 1, SeqHalf23(cmd.pc) * kSeqFrameStep, false);
}

uint32_t* wait_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  return wait_for(cmd, next, *value * kSeqFrameStep, true);
}

// ---- threads

uint32_t* start_immediate(const SeqCmd& cmd) {
  // The thread's index sits in the command word and the code offset in the next one, hence the
  // step of two words.
  const uint32_t index = SeqThreadIndex(cmd, thread_immediate(cmd), false);
  return SeqStartThread(cmd, index, SeqWordOf(SeqCodeUnrounded(cmd, cmd.pc[1])), cmd.pc + 2);
}

// The operand names the thread; the word directly behind the operand is the code offset.
uint32_t* start_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* offset = SeqOp1(cmd, &value);
  const uint32_t index = SeqThreadIndex(cmd, static_cast<int32_t>(*value), false);
  return SeqStartThread(cmd, index, SeqWordOf(SeqCode(cmd, *offset)), offset + 1);
}

// The operand is itself the address to start at and is not resolved through SeqCode. The thread's
// index comes from byte 2 of the command word.
uint32_t* start_at_address(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  const uint32_t index = SeqThreadIndex(cmd, SeqByte2(cmd.pc), false);
  return SeqStartThread(cmd, index, *value, next);
}

// A zero kSeqPc marks a thread as ended, which is what await_thread tests for.
uint32_t* end_immediate(const SeqCmd& cmd) {
  cmd.context->records[SeqThreadIndex(cmd, thread_immediate(cmd), false)].r[kSeqPc] = 0;
  return cmd.pc + 1;
}

uint32_t* end_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  cmd.context->records[SeqThreadIndex(cmd, static_cast<int32_t>(*value), false)].r[kSeqPc] = 0;
  return next;
}

// Returns null, ending this run, while the other thread still has an address to run at. Unlike
// wait_for it stores nothing, neither a wait nor the next address.
uint32_t* await_thread(const SeqCmd& cmd, int32_t index, uint32_t* next) {
  const uint32_t t = SeqThreadIndex(cmd, index, true);
  return cmd.context->records[t].r[kSeqPc] != 0 ? nullptr : next;
}

uint32_t* await_immediate(const SeqCmd& cmd) {
  return await_thread(cmd, thread_immediate(cmd), cmd.pc + 1);
}

uint32_t* await_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  return await_thread(cmd, static_cast<int32_t>(*value), next);
}

// The result is the thread's stored address, or 0 if it has ended, so a script can check on a
// thread without waiting.
uint32_t* thread_pc_immediate(const SeqCmd& cmd) {
  const uint32_t t = SeqThreadIndex(cmd, thread_immediate(cmd), true);
  SeqSetResult(cmd.thread, cmd.context->records[t].r[kSeqPc]);
  return cmd.pc + 1;
}

uint32_t* thread_pc_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  const uint32_t t = SeqThreadIndex(cmd, static_cast<int32_t>(*value), true);
  SeqSetResult(cmd.thread, cmd.context->records[t].r[kSeqPc]);
  return next;
}

// Sub 12-16: the row's arg is the operation on thread T's extension flags.
enum FlagOp : uint8_t { kFlagsSet, kFlagsOr, kFlagsAnd, kFlagsClear, kFlagsTest };

// The four changing operations return the flags after the change; the test returns the common bits
// and changes nothing. With flags 6 and value 3, or gives 7, and gives 2, clear gives 4 and test
// gives 2.
uint32_t* extension_flags(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* next = SeqOp1(cmd, &value);
  SeqThreadExt& ext = cmd.context->extensions[SeqThreadIndex(cmd, SeqByte2(cmd.pc), true)];
  // Cut to 16 bits for the changing operations: 0x10001 acts as 1.
  const auto v = static_cast<uint16_t>(*value);
  switch (cmd.arg) {
    case kFlagsSet: ext.flags = v; break;
    case kFlagsOr: ext.flags |= v; break;
    case kFlagsAnd: ext.flags &= v; break;
    case kFlagsClear: ext.flags &= static_cast<uint16_t>(~v); break;
    default:
      SeqSetResult(cmd.thread, *value & ext.flags);
      return next;
  }
  SeqSetResult(cmd.thread, ext.flags);
  return next;
}

uint32_t* share_alternate_base(const SeqCmd& cmd) {
  const uint32_t marker = SeqHeaderOf(cmd.context)->w[kSeqMarker];
  // The marker comes from the header and is used directly as an index into the extensions, so it
  // is checked against the thread count first.
  if (marker >= cmd.context->record_count) SeqFatal(cmd.context, cmd.pc, "marker is no thread");
  const uint32_t t = SeqThreadIndex(cmd, SeqByte2(cmd.pc), true);
  cmd.context->extensions[t].alternate_base = cmd.context->extensions[marker].alternate_base;
  return cmd.pc + 1;
}

// ---- jumps, calls, returns (arg: the condition; 8 for always)

constexpr uint8_t kAlways = 8;

// kAlways is tested first, so 8 never reaches SeqConditionHolds, which gets the conditions 0 to 7.
bool taken(const SeqCmd& cmd) { return cmd.arg == kAlways || SeqConditionHolds(cmd.thread, cmd.arg); }

// The command takes two words; a jump not taken must step over its offset word as well.
uint32_t* jump(const SeqCmd& cmd) { return taken(cmd) ? SeqCode(cmd, cmd.pc[1]) : cmd.pc + 2; }

uint32_t* call(const SeqCmd& cmd) {
  if (!taken(cmd)) return cmd.pc + 2;
  // The return address lies behind the offset word. It is pushed just when the call is taken, so
  // each push has a return to match it.
  SeqPush(cmd.context, cmd.thread, SeqWordOf(cmd.pc + 2));
  return SeqCode(cmd, cmd.pc[1]);
}

// One word long, since the target comes from the stack. Whatever the routine pushed must be popped
// before this runs, or the wrong word is taken as the address.
uint32_t* return_from(const SeqCmd& cmd) {
  if (!taken(cmd)) return cmd.pc + 1;
  return SeqAddress(SeqPop(cmd.context, cmd.thread));
}

// A counter of 3 jumps at 2 and at 1 and falls through at 0, so a body ending here runs three
// times. A negative counter jumps without being changed. A counter of 0 wraps to -1 and from then
// on jumps each time.
uint32_t* counted_jump(const SeqCmd& cmd) {
  uint32_t& counter = cmd.thread->r[kSeqLoop];
  if (static_cast<int32_t>(counter) < 0) return SeqCode(cmd, cmd.pc[1]);
  --counter;
  return counter != 0 ? SeqCode(cmd, cmd.pc[1]) : cmd.pc + 2;
}

uint32_t* loop_begin(const SeqCmd& cmd) {
  uint32_t* count = nullptr;
  uint32_t* body = SeqOp1(cmd, &count);
  // Saves the outer loop's counter before it is overwritten, which is what lets loops nest. The
  // body's address goes on top of it, and loop_end relies on this order.
  SeqPush(cmd.context, cmd.thread, cmd.thread->r[kSeqLoop]);
  cmd.thread->r[kSeqLoop] = *count;
  SeqPush(cmd.context, cmd.thread, SeqWordOf(body));
  return body;
}

// Counts the body that has just run: 3 gives three passes, 0 and 1 give one, and a negative count
// repeats without end. A jump out of the body leaves both saved words on the stack, where a return
// would pop the body's address.
uint32_t* loop_end(const SeqCmd& cmd) {
  const uint32_t body = SeqPop(cmd.context, cmd.thread);
  uint32_t& counter = cmd.thread->r[kSeqLoop];
  bool again = static_cast<int32_t>(counter) < 0;
  if (!again) {
    --counter;
    // A signed test, so a count of 0, now -1, ends the loop.
    again = static_cast<int32_t>(counter) >= 1;
  }
  if (again) {
    // Put back for the next loop_end, with the outer counter still beneath it.
    SeqPush(cmd.context, cmd.thread, body);
    return SeqAddress(body);
  }
  // The body's address is already off the stack, so this pop yields the outer loop's counter.
  counter = SeqPop(cmd.context, cmd.thread);
  return cmd.pc + 1;
}

// ---- tables (arg: 1 for the calling forms)

uint32_t* switch_table(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* count = SeqOp1(cmd, &value);
  const uint32_t n = *count;
  // Checks the count word and all n entries before any is read. The 64-bit sum keeps the largest n
  // from wrapping to 0.
  SeqCheckWords(cmd, count, uint64_t{n} + 1);
  uint32_t* behind = count + 1 + n;
  const auto i = static_cast<int32_t>(*value);
  // An index outside the table or an entry of 0 means no case, and the script continues behind the
  // table. With n = 3 the index 1 reads count[2], and the next command is at count + 4.
  if (i < 0 || static_cast<uint32_t>(i) >= n || count[1 + i] == 0) return behind;
  // Pushed after the test above, so a missing case leaves no return address on the stack.
  if (cmd.arg != 0) SeqPush(cmd.context, cmd.thread, SeqWordOf(behind));
  return SeqCode(cmd, count[1 + i]);
}

// Pairs of words: the jump goes to the pair's second word, taken as it stands.
uint32_t* pair_table(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* count = SeqOp1(cmd, &value);
  const uint32_t n = *count;
  SeqCheckWords(cmd, count, uint64_t{n} + 1);
  const uint32_t i = *value;
  // n counts words, not pairs: with n = 4 the indices 0 and 1 pass, and 2 fails because 2 * 2 + 1
  // is 5. A bad index is fatal here, where switch_table would continue behind the table.
  if (uint64_t{2} * i + 1 >= n) SeqFatal(cmd.context, cmd.pc, "pair index past the table");
  if (cmd.arg != 0) SeqPush(cmd.context, cmd.thread, SeqWordOf(count + 1 + n));
  // For i = 1 this is count[4], the second word of the second pair.
  return SeqCodeUnrounded(cmd, count[1 + 2 * i + 1]);
}

// The draw is made for every n; an empty table (whose draw is 0) has no entry to take and
// continues behind it rather than through the word there.
uint32_t* random_jump(const SeqCmd& cmd) {
  // This form has no operand; the count follows the command word directly.
  uint32_t* count = cmd.pc + 1;
  const uint32_t n = *count;
  SeqCheckWords(cmd, count, uint64_t{n} + 1);
  const auto r = static_cast<uint32_t>(game_rand_range(0, static_cast<int32_t>(n)));
  uint32_t* behind = count + 1 + n;
  if (r >= n || count[1 + r] == 0) return behind;
  return SeqCodeUnrounded(cmd, count[1 + r]);
}

// ---- system variables

uint32_t* set_system_variable(const SeqCmd& cmd) {
  // The value is an operand, while the variable's index is the plain word behind it.
  uint32_t* value = nullptr;
  uint32_t* index = SeqOp1(cmd, &value);
  const auto i = static_cast<int32_t>(*index);
  if (i < 0 || i >= kSeqSysVarCount) SeqFatal(cmd.context, cmd.pc, "system variable index");
  SeqSetSysVar(i, static_cast<int32_t>(*value));
  return index + 1;
}

uint32_t* get_system_variable(const SeqCmd& cmd) {
  // The index is in bits 16 to 23 of the command word, so the command is one word long.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(SeqGetSysVar((*cmd.pc >> 16) & 0xFF)));
  return cmd.pc + 1;
}

// Conditional forms run in order: subs 51 to 58, 61 to 68 and 70 to 77 carry the conditions 0 to 7
// for jump, call and return. Subs 6 and 11 are the same command.
constexpr SeqSubRow kRows[] = {
    {0, 0, wait_frames},
    {1, 0, wait_operand},
    {2, 0, start_immediate},
    {3, 0, start_operand},
    {4, 0, end_immediate},
    {5, 0, end_operand},
    {6, 0, await_immediate},
    {7, 0, await_operand},
    {8, 0, start_at_address},
    {9, 0, thread_pc_immediate},
    {10, 0, thread_pc_operand},
    {11, 0, await_immediate},
    {12, kFlagsSet, extension_flags},
    {13, kFlagsOr, extension_flags},
    {14, kFlagsAnd, extension_flags},
    {15, kFlagsClear, extension_flags},
    {16, kFlagsTest, extension_flags},
    {17, 0, share_alternate_base},
    {50, kAlways, jump},
    {51, 0, jump}, {52, 1, jump}, {53, 2, jump}, {54, 3, jump},
    {55, 4, jump}, {56, 5, jump}, {57, 6, jump}, {58, 7, jump},
    {59, 0, counted_jump},
    {60, kAlways, call},
    {61, 0, call}, {62, 1, call}, {63, 2, call}, {64, 3, call},
    {65, 4, call}, {66, 5, call}, {67, 6, call}, {68, 7, call},
    {69, kAlways, return_from},
    {70, 0, return_from}, {71, 1, return_from}, {72, 2, return_from}, {73, 3, return_from},
    {74, 4, return_from}, {75, 5, return_from}, {76, 6, return_from}, {77, 7, return_from},
    {78, 0, loop_begin},
    {79, 0, loop_end},
    {80, 0, switch_table},
    {81, 1, switch_table},
    {82, 0, pair_table},
    {83, 1, pair_table},
    {84, 0, random_jump},
    {85, 0, set_system_variable},
    {86, 0, get_system_variable},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFlow(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
