/*
 * Carries out the steps the command families share. SeqRunSub picks the row for an instruction and
 * calls its function with a SeqCmd; the function returns where the program goes on, or null when
 * SeqHold makes it wait. The checks on thread indexes, address ranges and texts end in SeqFatal,
 * and the code behind them relies on it not returning. The marker in the context's header decides
 * how SeqStartThread and SeqHold treat a thread.
 */
#include "script/seq_commands.h"

#include <stdarg.h>

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/base/seq_numbers.h"
#include "sdk/format.h"

GAME_PIN(SEQ_DEGREES_TO_ANGLE) float SeqDegreesToAngle;

namespace {

// User memory, where programs, their records and the heaps lie.
constexpr uint64_t kUserLow = 0x08800000;
// Exclusive end: a range may stop exactly here.
constexpr uint64_t kUserHigh = 0x0A000000;
constexpr uint32_t kPrintBytes = 256;

enum Condition : uint8_t { kZero, kNonZero, kPositive, kNotNegative, kNegative, kNotPositive };
// Indexed by the low three bits of the condition; places 6 and 7 repeat the tests of 4 and 3.
constexpr uint8_t kConditions[8] = {kZero,     kNonZero,    kPositive, kNotNegative,
                                    kNegative, kNotPositive, kNegative, kNotNegative};

}  // namespace

uint32_t* SeqRunSub(const SeqSubTable& table, SeqContext* context, SeqThread* thread,
                    uint32_t* pc) {
  // The index holds the row number plus one, so 0 can mean that no row exists; hence the row - 1
  // below.
  const uint32_t row = table.index[SeqSubOf(pc)];
  if (row == 0) SeqFatal(context, pc, "unknown sub-command");
  const SeqSubRow& entry = table.rows[row - 1];
  return entry.fn(SeqCmd{context, thread, pc, entry.arg});
}

bool SeqConditionHolds(const SeqThread* thread, uint32_t condition) {
  const auto value = static_cast<int32_t>(thread->r[kSeqCondition]);
  switch (kConditions[condition & 7]) {
    case kZero: return value == 0;
    case kNonZero: return value != 0;
    case kPositive: return value > 0;
    case kNotNegative: return value >= 0;
    case kNegative: return value < 0;
    default: return value <= 0;
  }
}

// With 4 records, 1 to 3 pass, and 0 only if allow_header is set. The index is compared signed, so
// negative values fail.
uint32_t SeqThreadIndex(const SeqCmd& cmd, int32_t index, bool allow_header) {
  const int32_t low = allow_header ? 0 : 1;
  if (index < low || index >= static_cast<int32_t>(cmd.context->record_count)) {
    SeqFatal(cmd.context, cmd.pc, "thread index outside the program");
  }
  return static_cast<uint32_t>(index);
}

bool SeqInHookOrEvent(const SeqContext* context) {
  return (SeqHeaderOf(context)->w[kSeqMarker] >> 16) >= 0xFFFC;
}

uint32_t* SeqStartThread(const SeqCmd& cmd, uint32_t index, uint32_t target, uint32_t* next) {
  SeqContext* context = cmd.context;
  const uint32_t marker = SeqHeaderOf(context)->w[kSeqMarker];
  const bool running = (marker & 0xFFFF) == index;
  const uint32_t n = context->record_count - 1u;
  SeqThread& thread = context->records[index];
  thread.r[kSeqPc] = target;
  thread.r[kSeqWait] = 0;
  // Stack starts descend as the index rises: with 4 records and 64 stack words, thread 1 starts
  // 768 bytes above stacks and thread 3 starts 256 above.
  const uint32_t initial_sp = reinterpret_cast<uint32_t>(context->stacks) +
                              4 * context->stack_words * (n + 1 - index);
  if (SeqInHookOrEvent(context)) {
    // The running register set is in use by the hook or event, so its stack pointer is kept.
    if (!running) thread.r[kSeqSp] = initial_sp;
    return next;
  }
  thread.r[kSeqSp] = initial_sp;
  return running ? SeqAddress(target) : next;
}

void SeqCheckWords(const SeqCmd& cmd, const uint32_t* first, uint64_t count) {
  SeqCheckBytes(cmd, SeqWordOf(first), 4 * count);
}

void SeqCheckBytes(const SeqCmd& cmd, uint32_t address, uint64_t bytes) {
  if (bytes == 0) return;
  // Subtracting from the end avoids the overflow that address + bytes could have in 32 bits. At
  // 0x09FFFFF0, 16 bytes pass and 17 stop the game.
  if (address < kUserLow || address > kUserHigh || bytes > kUserHigh - address) {
    SeqFatal(cmd.context, cmd.pc, "range outside user memory");
  }
}

uint32_t SeqCheckedTextLength(const SeqCmd& cmd, uint32_t address, uint32_t most) {
  // Also ensures that at least one byte of room is left below.
  SeqCheckBytes(cmd, address, 1);
  const uint64_t room = kUserHigh - address;
  const uint32_t limit = room < most ? static_cast<uint32_t>(room) : most;
  const auto length = static_cast<uint32_t>(strnlen(SeqTextAt(address), limit));
  // A text that reaches the end of user memory before its terminator runs outside it.
  if (length == limit && limit < most) SeqFatal(cmd.context, cmd.pc, "range outside user memory");
  return length;
}

extern "C" uint32_t* SeqGroupEmpty(SeqContext* context, SeqThread*, uint32_t* pc) {
  SeqFatal(context, pc, "group without sub-commands");
}

// Outside hooks and events the thread's pc is set back to this instruction; inside them it is left
// alone. Null is returned either way.
uint32_t* SeqHold(const SeqCmd& cmd) {
  if (!SeqInHookOrEvent(cmd.context)) cmd.thread->r[kSeqPc] = SeqWordOf(cmd.pc);
  return nullptr;
}

uint32_t* SeqStops(const SeqCmd& cmd) { SeqFatal(cmd.context, cmd.pc, "sub-command that never ends"); }

uint32_t* SeqRowFreeMainBlock(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  void* block = SeqAddress(*op);
  if (block == nullptr) return next;
  // The ownership test must come before the free. The operand keeps the old address afterwards.
  if (!HeapOwnsBlock(&MainHeap, block)) SeqFatal(cmd.context, cmd.pc, "not a main-heap block");
  HeapFree(&MainHeap, block);
  return next;
}

int32_t SeqDegreesAngle(float degrees) { return SeqTruncate(degrees * SeqDegreesToAngle); }

namespace {

void print_formatted(SeqContext* context, int32_t colour, const char* format, va_list args) {
  char text[kPrintBytes];
  // Longer text is cut to 255 characters and a terminator.
  vsnprintf(text, sizeof text, format, args);
  SeqDebugPrintIn(context, text, colour);
}

}  // namespace

void SeqPrintf(SeqContext* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_formatted(context, 0, format, args);
  va_end(args);
}

void SeqPrintfIn(SeqContext* context, int32_t colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_formatted(context, colour, format, args);
  va_end(args);
}
