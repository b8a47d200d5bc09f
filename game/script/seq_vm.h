// The script machine: programs with cooperative threads stepped once a frame, their operand
// fetchers, events, stacks, the script-id list and the shared system variables. The host
// watches SeqRunFrame, SeqFetch2, SeqFetch1 and SeqInit by address: their parameters stay as
// they are.
#pragma once

#include <stdint.h>

#include "script/seq_records.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct SeqIdNode;

// The script-id list's words at their fixed address.
struct SeqIdWords {
  uint32_t counter;
  uint32_t count;
  SeqIdNode* head;
};
static_assert(sizeof(SeqIdWords) == 12);

extern SeqCommandFn SeqCommandTable[kSeqCommandGroups];
extern SeqIdWords SeqIds;
extern int32_t SeqSysVars[kSeqSysVarCount];

void SeqVmInit(void);

void SeqInit(SeqContext* context, uint8_t* base, void* resource, uint32_t offset, void* task);
// The context's one main-heap block for n threads, g globals and k stack words each; 0 (and
// no block) when the counts are out of range or the heap cannot hold it.
int SeqAlloc(SeqContext* context, uint32_t n, uint32_t g, uint32_t k);
void SeqFree(SeqContext* context, uint32_t argument);
int SeqRunFrame(SeqContext* context, uint32_t argument);
int SeqRunEvent(SeqContext* context, uint32_t argument, uint32_t message);
int SeqRunMessage(SeqContext* context, uint32_t argument, uint32_t value);
void SeqRunEnd(SeqContext* context, uint32_t argument);
void SeqRunStop(SeqContext* context, uint32_t argument);

uint32_t* SeqFetch1(SeqContext* context, SeqThread* thread, uint32_t** slot, uint32_t* word);
uint32_t* SeqFetch2(SeqContext* context, SeqThread* thread, uint32_t** slot_a, uint32_t** slot_b,
                    uint32_t* pc);
uint32_t* SeqBaseReg(uint32_t reg, uint32_t** slot, uint32_t* word);

// Stops the game: "script <id> group <g> sub <s> at +<offset>: <reason>".
__attribute__((noreturn)) void SeqFatal(const SeqContext* context, const uint32_t* pc,
                                        const char* reason);
void SeqDebugPrint(SeqContext* context, const char* text);
// The same in a console colour 0-7.
void SeqDebugPrintIn(SeqContext* context, const char* text, int32_t colour);

// The thread's stack; a push or pop outside its own k words stops the game.
void SeqPush(SeqContext* context, SeqThread* thread, uint32_t word);
uint32_t SeqPop(SeqContext* context, SeqThread* thread);

uint32_t* SeqSkipText(uint32_t* text);
uint8_t* PkgDataPtr(SeqContext* context, uint32_t offset);
uint8_t* PkgDataPtrAligned(SeqContext* context, uint32_t offset);
uint32_t SeqPkgOffset(SeqContext* context, const void* address);

int32_t SeqGetSysVar(int32_t index);
void SeqSetSysVar(int32_t index, int32_t value);

void SeqIdListInit(void);
int SeqIdFind(uint32_t id);
void SeqIdAdd(uint32_t id);
void SeqIdAddFront(uint32_t id);
void SeqIdRemove(uint32_t id);
uint32_t SeqIdCount(void);
uint32_t SeqNewId(void);

SDK_EXTERN_C_END
