// 2D script program instances: light runs of a slot's loaded script program, each with its own
// threads, globals, stacks, 16 binding variables and a 16-part layout, stepped once a frame by
// one manager task in task list 18 that also forwards stop and kill messages to them.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "script/seq_records.h"
#include "script/seq_task.h"
#include "sdk/types.h"
#include "ui2d/layout_part.h"

SDK_EXTERN_C_BEGIN

enum {
  kUi2dScriptSlots = 32,
  kUi2dScriptLists = 4,
  kUi2dScriptPoolItems = 8,
  kUi2dScriptThreads = 6,  // records 1-6; record 0 is the shared head
  kUi2dScriptGlobals = 8,
  kUi2dScriptStackWords = 16,
  kUi2dScriptVars = 16,
  kUi2dScriptParts = 16,
  kUi2dScriptManagerList = 18,
  kUi2dScriptTaskList = 5,  // where loaded slot programs run
};

enum Ui2dScriptFlag : uint32_t { kUi2dKeepOnKillAll = 0x4 };

enum : uint32_t {
  kUi2dKillAll = 1001,
  kUi2dKillMessage = 0x1000,
  kUi2dDataWords = 272,  // 8 globals + 24 x 7 record words + 6 x 16 stack words
};

struct Ui2dScriptSlot {
  void* task;                   // the plain script task whose program instances run; null: empty
  const uint32_t* entries;      // offsets from the program base, by entry number
};

struct Ui2dScriptInstance {
  int32_t slot;
  int32_t list;
  int32_t entry;
  uint32_t state;     // the task view starts here: 0 start, 1 run, 240 end, 241 delete
  uint32_t argument;  // handed to the frame step and the end event
  SeqContext context;
  SeqBindings binding;
  ListLink link;
  uint32_t flags;
  int32_t word_84;  // -1 at creation
  int32_t word_88;  // 0 at creation
  uint32_t spare_92[2];
  SeqThread records[1 + kUi2dScriptThreads];
  uint32_t globals[kUi2dScriptGlobals];
  uint32_t stacks[kUi2dScriptThreads * kUi2dScriptStackWords];
  SeqThreadExt extensions[1 + kUi2dScriptThreads];
  SeqWordTable vars_record;
  uint32_t vars[kUi2dScriptVars];
  Layout layout;
  LayoutPart parts[kUi2dScriptParts];
};
static_assert(sizeof(Ui2dScriptInstance) == 16464);
static_assert(__builtin_offsetof(Ui2dScriptInstance, state) == 12);
static_assert(__builtin_offsetof(Ui2dScriptInstance, context) == 20);
static_assert(__builtin_offsetof(Ui2dScriptInstance, binding) == 52);
static_assert(__builtin_offsetof(Ui2dScriptInstance, link) == 68);
static_assert(__builtin_offsetof(Ui2dScriptInstance, flags) == 80);
static_assert(__builtin_offsetof(Ui2dScriptInstance, word_84) == 84);
static_assert(__builtin_offsetof(Ui2dScriptInstance, word_88) == 88);
static_assert(__builtin_offsetof(Ui2dScriptInstance, records) == 100);
static_assert(__builtin_offsetof(Ui2dScriptInstance, records[2].r[17]) == 360);
static_assert(__builtin_offsetof(Ui2dScriptInstance, records[2].r[18]) == 364);
static_assert(__builtin_offsetof(Ui2dScriptInstance, globals) == 772);
static_assert(__builtin_offsetof(Ui2dScriptInstance, stacks) == 804);
static_assert(__builtin_offsetof(Ui2dScriptInstance, extensions) == 1188);
static_assert(__builtin_offsetof(Ui2dScriptInstance, vars_record) == 1272);
static_assert(__builtin_offsetof(Ui2dScriptInstance, vars) == 1280);
static_assert(__builtin_offsetof(Ui2dScriptInstance, layout) == 1344);
static_assert(__builtin_offsetof(Ui2dScriptInstance, parts) == 1360);

// The module's state, cleared by its start.
struct Ui2dScriptModule {
  Ui2dScriptSlot slots[kUi2dScriptSlots];
  ListLink lists[kUi2dScriptLists];  // heads marked 1
  struct ItemPool* pool;
  uint32_t* manager;  // the manager task's state word; null: no manager
};

extern Ui2dScriptModule GameUi2dScripts;
extern Ui2dScriptInstance* Ui2dScriptCurrentInstance;

int Ui2dScriptInit(void);
void Ui2dScriptTerm(void);

// Slot numbers outside 0-31 are ignored (0 returned where a result is due).
int Ui2dScriptLoad(int32_t slot, const char* name);
int Ui2dScriptSetScript(int32_t slot, void* task);
void Ui2dScriptSetEntries(int32_t slot, const uint32_t* table);
// Null when the slot is empty or its task has ended.
SeqContext* Ui2dScriptSlotContext(int32_t slot);

// Null for a slot outside 0-31, a list outside 0-3, an empty slot or entry table, an entry
// address outside the slot's loaded program, or a full pool.
Ui2dScriptInstance* Ui2dScriptCreate(int32_t slot, int32_t list, int32_t entry);
Ui2dScriptInstance* Ui2dScriptCreateAt(int32_t slot, int32_t list, int32_t entry, const float* point,
                                       const float* scale);

// Instances handed in by scripts must be live pool items; anything else is ignored.
int Ui2dScriptIsLive(const Ui2dScriptInstance* instance);
SeqBindings* Ui2dScriptBinding(Ui2dScriptInstance* instance);
void Ui2dScriptSetRegInt(Ui2dScriptInstance* instance, int32_t n, int32_t value);
void Ui2dScriptSetRegFloat(Ui2dScriptInstance* instance, int32_t n, float value);
void Ui2dScriptSetVar(Ui2dScriptInstance* instance, int32_t n, uint32_t value);
// The word at byte 4 + 4n of the block; 0 for a null instance or a word outside the block.
uint32_t Ui2dScriptGetWord(Ui2dScriptInstance* instance, int32_t n);
Ui2dScriptInstance* Ui2dScriptCurrent(void);

// Ends (end events run) and frees every instance of the list; negative: all four lists.
void Ui2dScriptStopList(int32_t list);
void Ui2dScriptKillAll(uint32_t parameter);
// The targeted kill: target, code and limit (below 1: none) set, the kill sent to one task list.
void Ui2dScriptKillList(int32_t list, uint32_t target, uint32_t code, int32_t limit);

int Ui2dScriptManagerTask(void* work, uint32_t message);
int Ui2dScriptTask(void* view, uint32_t message);
int Ui2dScriptMatch(const Ui2dScriptInstance* instance, uint32_t target);
// Flag 2: the end event runs first; flag 1: unlinked from its list. The item goes back.
void Ui2dScriptFree(uint32_t flags, Ui2dScriptInstance* instance);

SDK_EXTERN_C_END
