// Script programs as tasks: the plain script task (kind 1) and the script task (kind 2) with
// its 2D bindings, their starters and handlers, text operands and the layout step.
#pragma once

#include <stdint.h>

#include "script/seq_records.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct SeqWordTable {
  uint32_t* entries;  // the table's own words behind this header
  uint32_t count;
};
static_assert(sizeof(SeqWordTable) == 8);

struct SeqBindings {
  SeqWordTable* text_table;
  void* layout;
  uint32_t layout_word;
  uint32_t layout_clock;  // 8.8 fixed-point frames
};
static_assert(sizeof(SeqBindings) == 16);

struct SeqPlainTask {
  uint32_t state;
  uint32_t argument;
  SeqContext context;
};
static_assert(sizeof(SeqPlainTask) == 40);

struct SeqTask {
  uint32_t state;
  uint32_t argument;
  SeqContext context;
  SeqBindings bindings;
};
static_assert(sizeof(SeqTask) == 56);

enum : uint32_t { kSeqTextReference = 0x7FFFFF00 };

extern SeqBindings* SeqCurBindings;

void* SeqStart(const char* name, int list, uint32_t argument);
void* SeqStartFront(const char* name, int list, uint32_t argument);
void* SeqStartSub(uint8_t* base, uint32_t offset, int list, uint32_t argument);
void* SeqStartSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument);
void* SeqStartPlain(const char* name, int list, uint32_t argument);
void* SeqStartPlainFront(const char* name, int list, uint32_t argument);
void* SeqStartPlainSub(uint8_t* base, uint32_t offset, int list, uint32_t argument);
void* SeqStartPlainSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument);

void* SeqTaskNew(const char* name, int list, uint32_t argument);
void* SeqTaskNewFront(const char* name, int list, uint32_t argument);
void* SeqTaskNewSub(uint8_t* base, uint32_t offset, int list, uint32_t argument);
void* SeqTaskNewSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument);
void SeqTaskInit(SeqTask* work, uint8_t* base, void* resource, uint32_t offset);
void SeqClearBindings(SeqTask* work);

int SeqPlainTaskHandler(void* work, uint32_t message);
int SeqTaskHandler(void* work, uint32_t message);

// The text a word names: an entry of the current text table for 0x7FFFFF00 + k, else the
// word as an address. A reference without a table, or past its count, stops the game.
char* SeqText(const uint32_t* word);
uint32_t SeqTextIndex(const uint32_t* word);
SeqBindings* SeqGetCurBindings(void);
void SeqSetCurBindings(SeqBindings* bindings);
void SeqFreeBindings(SeqBindings* bindings);
void SeqStepLayout(SeqContext* context, uint32_t paused);

SeqWordTable* SeqWordTableNew(uint32_t count);
void SeqWordTableClear(SeqWordTable* table);
void SeqBlockFree(void* block);

SDK_EXTERN_C_END
