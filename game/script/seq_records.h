// The records of a running script program: the program file's header, the context a task
// embeds, the 96-byte register records (record 0 the shared header, 1..n the threads) and
// one extension record per thread.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kSeqCommandGroups = 139,
  kSeqRecordWords = 24,
  kSeqSysVarCount = 256,
  kSeqFrameStep = 256,  // one frame in 8.8 fixed point
};

// The first 16 bytes of a program; code (thread 1's start) follows.
struct SeqProgramHeader {
  uint32_t threads;  // n: threads 1..n
  uint32_t globals;  // g words
  uint32_t stack;    // k words per thread
  uint32_t resource; // the resource entry that holds the file, written at start
};
static_assert(sizeof(SeqProgramHeader) == 16);

struct SeqThread;
struct SeqThreadExt;

enum SeqContextFlag : uint16_t { kSeqNotOwned = 0x1 };

struct SeqContext {
  uint32_t total_words;  // g + 24 (n + 1) + n k
  uint16_t flags;
  uint16_t record_count;  // n + 1
  uint16_t global_words;
  uint16_t stack_words;
  SeqThread* records;
  SeqThreadExt* extensions;
  uint32_t* globals;
  uint32_t* stacks;
  uint8_t* program_base;
};
static_assert(sizeof(SeqContext) == 32);
static_assert(__builtin_offsetof(SeqContext, records) == 12);
static_assert(__builtin_offsetof(SeqContext, program_base) == 28);

// Thread registers 0-23.
enum SeqThreadRegister {
  kSeqWait = 0,   // 8.8 fixed-point frames
  kSeqHookPc = 1,
  kSeqResult = 19,
  kSeqLoop = 20,
  kSeqCondition = 21,
  kSeqPc = 22,
  kSeqSp = 23,
};

struct SeqThread {
  uint32_t r[kSeqRecordWords];
};
static_assert(sizeof(SeqThread) == 96);

// Header words 0-23, registers 24-47 (register = 24 + word).
enum SeqHeaderWord {
  kSeqMarker = 1,
  kSeqScriptFlags = 2,
  kSeqEventCode = 3,
  kSeqEventMask = 4,
  kSeqEventPc = 5,
  kSeqEventArgument = 6,
  kSeqFrameCount = 7,
  kSeqTimer1 = 8,
  kSeqTimeStep = 11,
  kSeqDebugLevel = 12,
  kSeqOwner = 13,
  kSeqScriptId = 14,
  kSeqTotalWords = 15,
  kSeqRecordCount = 16,
  kSeqGlobalWords = 17,
  kSeqStackWords = 18,
  kSeqRecordsWord = 19,
  kSeqGlobalsWord = 20,
  kSeqStacksWord = 21,
  kSeqResourceWord = 22,
  kSeqCurrentBase = 23,
};
static_assert(kSeqTimeStep * 4 == 44, "the host reads the time step at record 0 +44");

struct SeqHeader {
  uint32_t w[kSeqRecordWords];
};
static_assert(sizeof(SeqHeader) == 96);

enum SeqScriptFlag : uint32_t {
  kSeqHeldByPause = 0x1,
  kSeqDebugPrints = 0x4,
  kSeqStopRunsEvent = 0x8,
  kSeqIgnoreEvents = 0x10,
  kSeqFollowsHitStop = 0x20,
};

enum SeqMarker : uint32_t {
  kSeqMarkerHook = 0xFFFE0000u,   // + thread index
  kSeqMarkerTimer = 0xFFFF0001u,
  kSeqMarkerMessage = 0xFFFD0001u,
  kSeqMarkerEnd = 0xFFFC0001u,
  kSeqMarkerStop = 0xFFFB0001u,
};

enum SeqEventBit : uint32_t {
  kSeqMessageEvents = 0x7F,
  kSeqOtherMessages = 0x80,
  kSeqEndEvent = 0x100,
  kSeqStopEvent = 0x200,
  kSeqTimer1Event = 0x400,  // timers 2 and 3 follow
};

enum SeqExtFlag : uint16_t {
  kSeqRunsInPause = 0x1,
  kSeqAlternateBase = 0x100,
  kSeqAlternateIn = 0x200,
};

struct SeqThreadExt {
  uint16_t flags;
  uint16_t spare;
  uint32_t saved_base;
  uint32_t alternate_base;
};
static_assert(sizeof(SeqThreadExt) == 12);

// Record 0 of a context, the shared header.
static inline SeqHeader* SeqHeaderOf(const SeqContext* context) {
  return reinterpret_cast<SeqHeader*>(context->records);
}

// A command group's handler: (context, thread record, instruction) → the next instruction,
// or null to end the thread's turn.
typedef uint32_t* (*SeqCommandFn)(SeqContext* context, SeqThread* thread, uint32_t* pc);

SDK_EXTERN_C_END
