/*
 * Two handlers for the script machine's command table, and the call that installs them. Each picks
 * a sub-command from the command word and reports through result_put. A handler returns the
 * address of the next command, or null to end the thread's turn; to resume elsewhere it must store
 * kSeqPc before returning null.
 */
#include "test_commands.h"

#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"

namespace {

// The position is the number encoded in the scripts, so new entries belong at the end.
enum TestSub : uint32_t {
  kLog, kWait, kEnd, kYield, kMarker, kPush, kPop, kPrint, kText, kSpin, kSet, kAt, kStop,
  kJump, kAlt, kBump
};

// The sub-command is the second-lowest byte: 0x0289 gives 2, kEnd.
uint32_t sub_of(const uint32_t* pc) { return (*pc >> 8) & 0xFF; }

uint32_t* test_group(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  SeqHeader* header = SeqHeaderOf(context);
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  switch (sub_of(pc)) {
    case kLog: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      result_put(header->w[kSeqFrameCount]);
      result_put(*a);
      return next;
    }
    case kWait: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      // Adds to the wait already pending instead of replacing it.
      thread->r[kSeqWait] += *a;
      thread->r[kSeqPc] = reinterpret_cast<uint32_t>(next);
      return nullptr;
    }
    case kEnd:
      // A pc of 0 marks the thread as not running.
      thread->r[kSeqPc] = 0;
      return nullptr;
    case kYield:
      thread->r[kSeqPc] = reinterpret_cast<uint32_t>(pc + 1);
      return nullptr;
    case kMarker:
      result_put(header->w[kSeqMarker]);
      result_put(header->w[kSeqEventCode]);
      result_put(header->w[kSeqEventArgument]);
      return pc + 1;
    case kPush: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      SeqPush(context, thread, *a);
      return next;
    }
    case kPop: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      *a = SeqPop(context, thread);
      return next;
    }
    case kPrint:
      SeqDebugPrint(context, reinterpret_cast<const char*>(pc + 1));
      return SeqSkipText(pc + 1);
    case kText: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      result_put(reinterpret_cast<uint32_t>(SeqText(a)));
      return next;
    }
    case kSpin:
      // Returning its own address makes the machine meet the same command again, so the thread
      // never gets past it.
      return pc;
    case kSet: {
      uint32_t* next = SeqFetch2(context, thread, &a, &b, pc);
      *a = *b;
      return next;
    }
    case kAt: {
      uint32_t* next = SeqFetch2(context, thread, &a, &b, pc);
      *a = reinterpret_cast<uint32_t>(PkgDataPtrAligned(context, *b));
      return next;
    }
    // Unlike kYield it stores no pc, so r[kSeqPc] keeps the value it had.
    case kStop:
      return nullptr;
    case kJump:
      return reinterpret_cast<uint32_t*>(PkgDataPtrAligned(context, pc[1]));
    case kAlt: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      // The swapped-in bit stays the machine's.
      SeqThreadExt& ext = context->extensions[thread - context->records];
      ext.flags = static_cast<uint16_t>((ext.flags & kSeqAlternateIn) | (*a & ~uint32_t{kSeqAlternateIn}));
      return next;
    }
    case kBump: {
      uint32_t* next = SeqFetch1(context, thread, &a, pc);
      ++*a;
      return next;
    }
    default:
      SeqFatal(context, pc, "unknown sub-command");
  }
}

// Each fetch logs the addresses it resolved and the one it returned.
uint32_t* fetch_group(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = nullptr;
  switch (sub_of(pc)) {
    case 0:
      next = SeqFetch2(context, thread, &a, &b, pc);
      break;
    case 1:
      next = SeqFetch1(context, thread, &a, pc);
      break;
    case 2:
      // The third operand is fetched from where the two-operand fetch stopped.
      next = SeqFetch1(context, thread, &c, SeqFetch2(context, thread, &a, &b, pc));
      break;
    default:
      SeqFatal(context, pc, "unknown sub-command");
  }
  uint32_t* const slots[] = {a, b, c};
  // Operands a form lacks stay null and are skipped: sub-command 1 logs two words, sub-command 2
  // four, the last being the returned pc.
  for (uint32_t* slot : slots) {
    if (slot != nullptr) result_put(reinterpret_cast<uint32_t>(slot));
  }
  result_put(reinterpret_cast<uint32_t>(next));
  return next;
}

}  // namespace

extern "C" void TestCommandsInstall(void) {
  SeqCommandTable[137] = test_group;
  SeqCommandTable[138] = fetch_group;
}
