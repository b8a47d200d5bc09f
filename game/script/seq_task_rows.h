// The rows that the plain-task group (2) and the script-start group (54) share: starts by
// offset and by name, the broadcasts and list sends, and this script's own task and header.
#pragma once

#include <stdint.h>

#include "script/seq_commands.h"

// A start row's arg: where the new task goes, and which kind of task it is.
enum SeqStartArg : uint8_t {
  kSeqStartFront = 0x0,
  kSeqStartEnd = 0x1,
  kSeqStartScriptTask = 0x2,  // a script task with bindings; else a plain script task
};

// A and B (list, argument), then an inline offset into this program.
uint32_t* SeqRowStartByOffset(const SeqCmd& cmd);
// A and B (list, argument), then an inline name.
uint32_t* SeqRowStartByInlineName(const SeqCmd& cmd);
// A and B (the name's address, list); the argument popped.
uint32_t* SeqRowStartByNameOperand(const SeqCmd& cmd);

uint32_t* SeqRowBroadcast(const SeqCmd& cmd);
uint32_t* SeqRowBroadcastLimited(const SeqCmd& cmd);
uint32_t* SeqRowMarkHandled(const SeqCmd& cmd);
// A list, B message; the handled-count limit popped.
uint32_t* SeqRowSendToList(const SeqCmd& cmd);
uint32_t* SeqRowOwnTask(const SeqCmd& cmd);
uint32_t* SeqRowOwnHeader(const SeqCmd& cmd);
