// A program's life: its context block, the per-frame run of its threads and hooks with the
// fixed-point waits, and the events that task messages raise.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/spine/pause.h"
#include "core/base/pin.h"
#include "core/base/probe_site.h"
#include "files/res_cache.h"
#include "script/seq_run.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

// Runs a script program from set-up to release on one context. SeqInit allocates a single heap
// block, whose record 0 is the program's header and whose records 1 to n are its threads, and
// points thread 1 at the code. SeqRunFrame then steps timers, hooks and threads once a frame and
// returns how many threads are live. Between frames, messages and the end and stop events run the
// program's one event handler on thread 1's registers, passing code, argument and marker through
// header words. SeqFree gives the block, the script id and an owned resource back.
constexpr uint32_t kResourceKept = 0x10000000;
constexpr uint32_t kMaxThreads = 65534;  // n + 1 fits the 16-bit record count
// Globals and stack words are kept in 16-bit context fields, so 65535 is the largest count that
// survives the store.
constexpr uint32_t kMaxWords = 65535;
constexpr uint32_t kExtensionBytes = sizeof(SeqThreadExt);
constexpr uint32_t kTimers = 3;
constexpr uint32_t kTimerWord = kSeqTimer1;

SeqHeader* header(SeqContext* context) { return SeqHeaderOf(context); }

uint32_t* event_pc(SeqContext* context) {
  return reinterpret_cast<uint32_t*>(header(context)->w[kSeqEventPc]);
}

// Runs the event handler on thread 1's registers with the marker set, then puts the
// marker back.
void run_event(SeqContext* context, uint32_t marker, bool cache_sync) {
  SeqHeader* h = header(context);
  const uint32_t saved = h->w[kSeqMarker];
  h->w[kSeqMarker] = marker;
  SeqRunCode(context, &context->records[1], event_pc(context), cache_sync);
  h->w[kSeqMarker] = saved;
}

// The end and stop events: the code and marker stay set after the handler.
void run_final_event(SeqContext* context, uint32_t bit, uint32_t marker) {
  SeqHeader* h = header(context);
  // Cleared before the mask test, so a program that did not ask for this event does not keep an
  // older code.
  h->w[kSeqEventCode] = 0;
  if ((h->w[kSeqEventMask] & bit) == 0) return;
  h->w[kSeqEventCode] = bit;
  h->w[kSeqMarker] = marker;
  if (event_pc(context) != nullptr) {
    SeqRunCode(context, &context->records[1], event_pc(context), false);
  }
}

// Steps only the timers whose bit is set in the event mask; the others keep their count. The timer
// words and their event bits both run consecutively, so one index serves for both.
void run_timers(SeqContext* context) {
  SeqHeader* h = header(context);
  const uint32_t mask = h->w[kSeqEventMask];
  if (mask == 0) return;
  h->w[kSeqEventCode] = 0;
  for (uint32_t timer = 0; timer < kTimers; ++timer) {
    const uint32_t bit = kSeqTimer1Event << timer;
    if ((mask & bit) == 0) continue;
    // The step is a probe site (the new count in v0, the timer word in v1), where 60 Hz pacing
    // keeps every second step. A later timer's code replaces an earlier one's in the same frame.
    register uint32_t* v1 asm("v1") = &h->w[kTimerWord + timer];
    register uint32_t v0 asm("v0") = *v1;
    asm volatile(".globl Rescale08895070\nRescale08895070:\n\taddiu %0, %0, -1" : "+r"(v0) : "r"(v1));
    *v1 = v0;
    // Only a step that lands on zero raises the event: a count of 2 fires at its second step.
    if (v0 == 0) h->w[kSeqEventCode] = bit;
  }
  h->w[kSeqMarker] = kSeqMarkerTimer;
  if (h->w[kSeqEventCode] != 0 && event_pc(context) != nullptr) {
    SeqRunCode(context, &context->records[1], event_pc(context), false);
  }
  // Cleared again so that the threads and hooks run later in this frame do not see the timer's
  // code.
  h->w[kSeqEventCode] = 0;
}

// Runs the thread's hook on that thread's own registers, with the thread number added to the
// marker. Neither the pause nor a wait is tested here, so a hook also runs while its thread is
// held.
void run_hook(SeqContext* context, uint32_t index) {
  SeqThread* thread = &context->records[index];
  auto* hook = reinterpret_cast<uint32_t*>(thread->r[kSeqHookPc]);
  if (hook == nullptr) return;
  header(context)->w[kSeqMarker] = kSeqMarkerHook + index;
  SeqRunCode(context, thread, hook, false);
}

// Whether thread `index` counts live this frame without running: held by the pause.
bool held_by_pause(SeqContext* context, uint32_t index) {
  if ((header(context)->w[kSeqScriptFlags] & kSeqHeldByPause) == 0) return false;
  const int16_t pause = GamePause.value;
  if (pause == 0) return false;
  // The full pause holds every thread of such a script; under another nonzero pause value, threads
  // flagged kSeqRunsInPause go on.
  return pause == kPauseValuePaused ||
         (context->extensions[index].flags & kSeqRunsInPause) == 0;
}

// Steps the thread's wait; true when it runs this frame.
bool wait_over(SeqContext* context, SeqThread* thread) {
  auto wait = static_cast<int32_t>(thread->r[kSeqWait]);
  if (wait <= 0) return true;
  SeqHeader* h = header(context);
  // Hit stop freezes a running wait without stepping it. A thread with no wait left has already
  // returned above and runs on.
  if ((h->w[kSeqScriptFlags] & kSeqFollowsHitStop) != 0 && BtlAnyHitStop() != 0) return false;
  wait -= static_cast<int32_t>(h->w[kSeqTimeStep]);
  thread->r[kSeqWait] = static_cast<uint32_t>(wait);
  // The division drops a part frame, so the thread runs once less than one frame step is left. At
  // the normal time step a wait of two steps skips this frame and runs in the next, and a wait of
  // one and a half runs at once.
  return wait / kSeqFrameStep <= 0;
}

}  // namespace

extern "C" {

// The block holds, in order, n + 1 records, g globals, n stacks of k words and n + 1 extensions.
// One extension per record lets a thread number index both arrays.
int SeqAlloc(SeqContext* context, uint32_t n, uint32_t g, uint32_t k) {
  if (n < 1 || n > kMaxThreads || g > kMaxWords || k > kMaxWords) return 0;
  // Counted in 64 bits, since n times k alone can come close to 2^32 words; the byte total is
  // checked before it is narrowed.
  const uint64_t records = uint64_t{kSeqRecordWords} * (n + 1);
  const uint64_t words = g + records + uint64_t{n} * k;
  const uint64_t bytes = 4 * words + uint64_t{kExtensionBytes} * (n + 1);
  if (bytes > UINT32_MAX) return 0;
  auto* block = static_cast<uint32_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (block == nullptr) return 0;
  context->total_words = static_cast<uint32_t>(words);
  context->record_count = static_cast<uint16_t>(n + 1);
  context->global_words = static_cast<uint16_t>(g);
  context->stack_words = static_cast<uint16_t>(k);
  context->records = reinterpret_cast<SeqThread*>(block);
  context->globals = block + records;
  context->stacks = context->globals + g;
  context->extensions = reinterpret_cast<SeqThreadExt*>(context->stacks + uint64_t{n} * k);
  // Zeroed records give each thread a null pc, wait and hook; the globals and stacks are not
  // cleared here.
  memset(context->records, 0, static_cast<size_t>(records * 4));
  memset(context->extensions, 0, kExtensionBytes * (n + 1));
  return 1;
}

GAME_CODE_PIN(SEQ_INIT)
void SeqInit(SeqContext* context, uint8_t* base, void* resource, uint32_t offset, void* task) {
  context->flags = 0;
  context->program_base = base;
  // Null until the block exists, so SeqFree can be called on a context whose set-up failed.
  context->records = nullptr;
  auto* program = reinterpret_cast<SeqProgramHeader*>(base + offset);
  if (resource != nullptr) {
    program->resource = reinterpret_cast<uint32_t>(resource);
  } else {
    // Without a resource of its own the context is marked, and SeqFree then leaves the resource
    // alone.
    context->flags |= kSeqNotOwned;
  }
  const uint32_t n = program->threads, g = program->globals, k = program->stack;
  // A failed block leaves the records null: the starter ends the task.
  if (SeqAlloc(context, n, g, k) == 0) return;
  for (uint32_t i = 1; i <= n; ++i) {
    // Each pointer starts at the end of the thread's own k words, with thread 1 highest. With n =
    // 3 and k = 16, threads 1, 2 and 3 start at words 48, 32 and 16.
    context->records[i].r[kSeqSp] =
        reinterpret_cast<uint32_t>(context->stacks + uint64_t{k} * (n + 1 - i));
  }
  SeqHeader* h = header(context);
  h->w[kSeqOwner] = reinterpret_cast<uint32_t>(task);
  h->w[kSeqTotalWords] = context->total_words;
  h->w[kSeqRecordCount] = n + 1;
  h->w[kSeqGlobalWords] = g;
  h->w[kSeqStackWords] = k;
  h->w[kSeqScriptId] = SeqNewId();
  h->w[kSeqRecordsWord] = reinterpret_cast<uint32_t>(context->records);
  h->w[kSeqGlobalsWord] = reinterpret_cast<uint32_t>(context->globals);
  h->w[kSeqStacksWord] = reinterpret_cast<uint32_t>(context->stacks);
  h->w[kSeqResourceWord] = reinterpret_cast<uint32_t>(resource);
  h->w[kSeqCurrentBase] = reinterpret_cast<uint32_t>(base);
  h->w[kSeqTimeStep] = kSeqFrameStep;
  // The code begins right behind the program header. The other threads keep pc 0 and do not run
  // until something sets it.
  context->records[1].r[kSeqPc] = reinterpret_cast<uint32_t>(program + 1);
}

// Each half nulls its pointer when done, so a second call finds nothing left to release.
void SeqFree(SeqContext* context, uint32_t) {
  if (context->program_base != nullptr) {
    const auto* program = reinterpret_cast<const SeqProgramHeader*>(context->program_base);
    auto* entry = reinterpret_cast<ResEntry*>(program->resource);
    if (entry != nullptr && (context->flags & kSeqNotOwned) == 0 &&
        (entry->flags & kResourceKept) == 0) {
      ResRelease(entry);
    }
    context->program_base = nullptr;
  }
  if (context->records != nullptr) {
    // The id is read from record 0, inside the block, so this has to come before the free.
    SeqIdRemove(header(context)->w[kSeqScriptId]);
    HeapFree(&MainHeap, context->records);
    context->records = nullptr;
  }
}

// Thread 1's hook runs before all threads, each other hook right after its own thread. Threads go
// in ascending order and the pc is read at their turn, so a thread started by a lower-numbered one
// still runs this frame.
GAME_CODE_PIN(SEQ_RUN_FRAME)
int SeqRunFrame(SeqContext* context, uint32_t) {
  run_timers(context);
  run_hook(context, 1);
  int live = 0;
  const uint32_t threads = context->record_count - 1u;
  for (uint32_t i = 1; i <= threads; ++i) {
    SeqThread* thread = &context->records[i];
    if (held_by_pause(context, i)) {
      ++live;
    } else if (thread->r[kSeqPc] != 0) {
      ++live;
      // A waiting thread stays counted as live; only one whose turn returns 0 is taken off again.
      if (wait_over(context, thread) && SeqRunTurn(context, i) == 0) --live;
    }
    if (i != 1) run_hook(context, i);
  }
  // The frame count's step is a probe site: at 60 logic frames a second it counts every second.
  uint32_t* frames = &header(context)->w[kSeqFrameCount];
  PROBE_STORE(Rescale08895470, "sw", *frames + 1, frames);
  return live;
}

// Returns 1 only when the handler ran. The argument is stored and the code cleared even if the
// mask or a missing handler then stops the event.
int SeqRunEvent(SeqContext* context, uint32_t, uint32_t message) {
  SeqHeader* h = header(context);
  h->w[kSeqEventArgument] = message;
  h->w[kSeqEventCode] = 0;
  if ((h->w[kSeqEventMask] & kSeqMessageEvents) == 0) return 0;
  // Tested in this order, the last match winning.
  static const uint32_t kCodes[][2] = {{0x10, 1}, {0x20, 2}, {0x40, 4}, {0x80, 8}, {0x08, 64}};
  // A message of 0x18 matches 0x10 and then 0x08, so its code is 64. A message that matches no row
  // still runs the handler, with code 0.
  for (const auto& code : kCodes) {
    if ((message & code[0]) != 0) h->w[kSeqEventCode] = code[1];
  }
  if (event_pc(context) == nullptr) return 0;
  run_event(context, kSeqMarkerMessage, true);
  return 1;
}

int SeqRunMessage(SeqContext* context, uint32_t, uint32_t value) {
  SeqHeader* h = header(context);
  // Tested first, so an ignored message leaves the argument and code of the last event as they
  // were.
  if ((h->w[kSeqScriptFlags] & kSeqIgnoreEvents) != 0) return 0;
  h->w[kSeqEventArgument] = value;
  h->w[kSeqEventCode] = 0;
  if ((h->w[kSeqEventMask] & kSeqOtherMessages) == 0) return 0;
  h->w[kSeqEventCode] = kSeqOtherMessages;
  if (event_pc(context) == nullptr) return 0;
  run_event(context, kSeqMarkerMessage, false);
  return 1;
}

void SeqRunEnd(SeqContext* context, uint32_t) {
  run_final_event(context, kSeqEndEvent, kSeqMarkerEnd);
}

void SeqRunStop(SeqContext* context, uint32_t) {
  run_final_event(context, kSeqStopEvent, kSeqMarkerStop);
}

}  // extern "C"
