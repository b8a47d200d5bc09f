/*
 * Makes, finds and frees the light script runs that share a slot's loaded program. A slot pairs a
 * script task with a table of entry offsets; creating an instance checks both, takes a pool item,
 * links it into one of four lists and sets it up as a script's data area. The lists record what is
 * live, and the setters and the word getter look an instance up there before they touch it. The
 * module must be started before slots are filled, because replacing a task walks the lists.
 */
#include "ui2d/ui2d_script.h"

#include "core/base/heap.h"
#include "core/base/task.h"
#include "files/res_cache.h"
#include "sdk/string.h"
#include "ui2d/layout.h"

Ui2dScriptModule GameUi2dScripts;
Ui2dScriptInstance* Ui2dScriptCurrentInstance;

namespace {

// A list head's owner: no instance is ever at address 1.
void* const kHeadMark = reinterpret_cast<void*>(1);

bool valid_slot(int32_t slot) { return slot >= 0 && slot < kUi2dScriptSlots; }

// Every instance of the slot ended and freed while its program is still there.
void stop_slot(int32_t slot) {
  for (ListLink& head : GameUi2dScripts.lists) {
    for (ListLink* link = head.next; link != &head;) {
      ListLink* next = link->next;
      auto* instance = static_cast<Ui2dScriptInstance*>(link->owner);
      // Flags 3 run the end event, unlink the item and give it back, so the next link is read
      // beforehand.
      if (instance->slot == slot) Ui2dScriptFree(3, instance);
      link = next;
    }
  }
}

// A slot gets a new task (or none): the old program's instances end first.
void replace_slot(int32_t slot, void* task) {
  Ui2dScriptSlot& s = GameUi2dScripts.slots[slot];
  // The old task must still be in the slot here: an end event runs only while the slot's program
  // is the instance's own. Setting the same task again keeps its instances.
  if (s.task != task) stop_slot(slot);
  s.task = task;
}

// The entry's code address inside the slot's loaded program (behind its 16-byte header, on a
// word); 0 when it lies outside. A program whose resource entry has no size (or that has no
// entry) has no known end: only its start is checked.
uint32_t entry_address(const SeqContext* context, const uint32_t* entries, int32_t entry) {
  if (entry < 0) return 0;
  const uint32_t base = reinterpret_cast<uint32_t>(context->program_base);
  const auto* resource = reinterpret_cast<const ResEntry*>(SeqHeaderOf(context)->w[kSeqResourceWord]);
  uint64_t end = UINT32_MAX;
  if (resource != nullptr && resource->data != nullptr && resource->size != 0) {
    end = uint64_t{reinterpret_cast<uint32_t>(resource->data)} + resource->size;
    const uint64_t table = reinterpret_cast<uint32_t>(entries);
    const bool table_inside = table >= base && table < end;
    // The entry number can only be checked when the table lies in the program itself; for a table
    // elsewhere the number must already fit it.
    if (table_inside && table + 4ull * static_cast<uint32_t>(entry) + 4 > end) return 0;
  }
  const uint64_t address = uint64_t{base} + entries[entry];
  // The sum is 64-bit, so a large offset cannot wrap round into the program. With base 0x8000,
  // offset 0x10 gives 0x8010, while 0x0C falls in the header and 0x12 is off a word.
  if (address < uint64_t{base} + sizeof(SeqProgramHeader) || address + 4 > end || (address & 3) != 0) return 0;
  return static_cast<uint32_t>(address);
}

// The block laid out as a script's data area: counts fixed, record 0 as the interpreter's own
// set-up writes it, thread 1 at the entry.
void vm_init(Ui2dScriptInstance* b, uint8_t* program, uint32_t entry_pc) {
  b->state = 0;
  b->argument = 0;
  SeqContext& c = b->context;
  c.total_words = kUi2dDataWords;
  c.flags = 0;
  c.record_count = 1 + kUi2dScriptThreads;
  c.global_words = kUi2dScriptGlobals;
  c.stack_words = kUi2dScriptStackWords;
  // The context points into the instance itself, so a block must stay at its address and cannot be
  // copied as plain bytes.
  c.records = b->records;
  c.extensions = b->extensions;
  c.globals = b->globals;
  c.stacks = b->stacks;
  c.program_base = program;
  memset(b->records, 0, sizeof b->records);
  memset(b->extensions, 0, sizeof b->extensions);
  memset(b->globals, 0, sizeof b->globals);
  b->binding.text_table = &b->vars_record;
  b->binding.layout = &b->layout;
  b->binding.layout_word = 0;
  b->binding.layout_clock = 0;
  b->vars_record.entries = b->vars;
  b->vars_record.count = kUi2dScriptVars;
  b->layout.parts = b->parts;
  b->layout.count = kUi2dScriptParts;
  b->layout.reserved[0] = b->layout.reserved[1] = 0;
  for (uint32_t i = 1; i <= kUi2dScriptThreads; ++i) {
    // Each pointer starts at the upper edge of the thread's own 16 words: thread 1 at word 96, the
    // end of the array, thread 6 at word 16.
    b->records[i].r[kSeqSp] =
        reinterpret_cast<uint32_t>(b->stacks + kUi2dScriptStackWords * (1 + kUi2dScriptThreads - i));
  }
  uint32_t* h = b->records[0].r;
  h[kSeqTimeStep] = kSeqFrameStep;
  h[kSeqOwner] = reinterpret_cast<uint32_t>(&b->state);
  h[kSeqScriptId] = UINT32_MAX;
  h[kSeqTotalWords] = kUi2dDataWords;
  h[kSeqRecordCount] = 1 + kUi2dScriptThreads;
  h[kSeqGlobalWords] = kUi2dScriptGlobals;
  h[kSeqStackWords] = kUi2dScriptStackWords;
  h[kSeqRecordsWord] = reinterpret_cast<uint32_t>(b->records);
  h[kSeqGlobalsWord] = reinterpret_cast<uint32_t>(b->globals);
  h[kSeqStacksWord] = reinterpret_cast<uint32_t>(b->stacks);
  h[kSeqResourceWord] = reinterpret_cast<const SeqProgramHeader*>(program)->resource;
  h[kSeqCurrentBase] = reinterpret_cast<uint32_t>(program);
  // Only thread 1 gets a start address; threads 2-6 keep the 0 from the clear above.
  b->records[1].r[kSeqPc] = entry_pc;
}

}  // namespace

extern "C" {

int Ui2dScriptInit(void) {
  Ui2dScriptModule& m = GameUi2dScripts;
  m.pool = HeapPoolCreate(kUi2dScriptPoolItems, sizeof(Ui2dScriptInstance));
  for (ListLink& head : m.lists) {
    ListInit(&head);
    head.owner = kHeadMark;
  }
  for (Ui2dScriptSlot& slot : m.slots) slot.task = nullptr;
  Ui2dScriptCurrentInstance = nullptr;
  m.manager = static_cast<uint32_t*>(TaskCreateFront(kUi2dScriptManagerList, Ui2dScriptManagerTask, 4));
  if (m.manager != nullptr) *m.manager = kTaskStarting;
  return 1;
}

void Ui2dScriptTerm(void) {
  Ui2dScriptModule& m = GameUi2dScripts;
  // End events need the slots' tasks and the freed items need the pool, so both are dropped only
  // afterwards.
  Ui2dScriptStopList(-1);
  for (Ui2dScriptSlot& slot : m.slots) slot.task = nullptr;
  if (m.pool != nullptr) HeapFree(&MainHeap, m.pool);
  m.pool = nullptr;
  if (m.manager != nullptr) TaskDelete(m.manager);
  m.manager = nullptr;
}

int Ui2dScriptLoad(int32_t slot, const char* name) {
  if (!valid_slot(slot)) return 0;
  // The new task starts before the old instances end, as the argument is worked out first. The
  // entry table stays, so a program with other offsets needs Ui2dScriptSetEntries too.
  replace_slot(slot, name != nullptr ? SeqStartPlain(name, kUi2dScriptTaskList, 0) : nullptr);
  return 1;
}

int Ui2dScriptSetScript(int32_t slot, void* task) {
  if (!valid_slot(slot)) return 0;
  replace_slot(slot, task);
  return 1;
}

void Ui2dScriptSetEntries(int32_t slot, const uint32_t* table) {
  if (valid_slot(slot)) GameUi2dScripts.slots[slot].entries = table;
}

SeqContext* Ui2dScriptSlotContext(int32_t slot) {
  if (!valid_slot(slot)) return nullptr;
  void* task = GameUi2dScripts.slots[slot].task;
  if (task == nullptr || !TaskIsLive(task)) return nullptr;
  SeqContext* context = &static_cast<SeqPlainTask*>(task)->context;
  return context->records != nullptr && context->program_base != nullptr ? context : nullptr;
}

Ui2dScriptInstance* Ui2dScriptCreate(int32_t slot, int32_t list, int32_t entry) {
  Ui2dScriptModule& m = GameUi2dScripts;
  if (list < 0 || list >= kUi2dScriptLists || m.pool == nullptr) return nullptr;
  const SeqContext* context = Ui2dScriptSlotContext(slot);
  const uint32_t* entries = valid_slot(slot) ? m.slots[slot].entries : nullptr;
  if (context == nullptr || entries == nullptr) return nullptr;
  const uint32_t pc = entry_address(context, entries, entry);
  if (pc == 0) return nullptr;
  // The other checks come before the pool is asked, so a refusal has no item to put back.
  auto* b = static_cast<Ui2dScriptInstance*>(ItemPoolGet(m.pool));
  if (b == nullptr) return nullptr;
  // This clears the link as well, so it must come before ListAppend.
  memset(b, 0, __builtin_offsetof(Ui2dScriptInstance, records));
  ListAppend(&m.lists[list], &b->link, b);
  b->slot = slot;
  b->list = list;
  b->entry = entry;
  b->word_84 = -1;
  vm_init(b, context->program_base, pc);
  memset(b->parts, 0, sizeof b->parts);
  // vm_init must come first: it gives the layout its parts pointer and count.
  LytResetParts(&b->layout);
  memset(b->vars, 0, sizeof b->vars);
  return b;
}

Ui2dScriptInstance* Ui2dScriptCreateAt(int32_t slot, int32_t list, int32_t entry, const float* point,
                                       const float* scale) {
  Ui2dScriptInstance* b = Ui2dScriptCreate(slot, list, entry);
  if (b == nullptr) return nullptr;
  LayoutPart& part = b->parts[0];
  for (int k = 0; k < kLytAxes; ++k) {
    part.pos[k].current = part.pos[k].final_value = point[k];
    part.scale[k].current = scale[k];
    // Scale comes in percent: 50 gives a factor of 0.5.
    part.scale[k].factor = scale[k] / 100.0f;
    part.rot[k].current = 0.0f;
    part.rot[k].mode |= kLytRotated;
  }
  part.flags = kLytLive | kLytChanged;
  return b;
}

// Compares addresses and does not read through the pointer, so one to a freed item may be passed.
// An item given out again at the same address counts as live.
int Ui2dScriptIsLive(const Ui2dScriptInstance* instance) {
  if (instance == nullptr) return 0;
  for (const ListLink& head : GameUi2dScripts.lists) {
    // Before the module's start the heads are still zero: no instance is live.
    for (const ListLink* link = head.next; link != nullptr && link != &head; link = link->next) {
      if (link->owner == instance) return 1;
    }
  }
  return 0;
}

SeqBindings* Ui2dScriptBinding(Ui2dScriptInstance* instance) {
  return Ui2dScriptIsLive(instance) ? &instance->binding : nullptr;
}

void Ui2dScriptSetRegInt(Ui2dScriptInstance* instance, int32_t n, int32_t value) {
  // n picks a raw word of thread 1's record, which also holds its program counter and stack
  // pointer.
  if (Ui2dScriptIsLive(instance) && n >= 0 && n < kSeqRecordWords) {
    instance->records[1].r[n] = static_cast<uint32_t>(value);
  }
}

void Ui2dScriptSetRegFloat(Ui2dScriptInstance* instance, int32_t n, float value) {
  // The bits are kept, not converted: 1.0f is stored as 0x3F800000.
  Ui2dScriptSetRegInt(instance, n, __builtin_bit_cast(int32_t, value));
}

void Ui2dScriptSetVar(Ui2dScriptInstance* instance, int32_t n, uint32_t value) {
  if (Ui2dScriptIsLive(instance) && n >= 0 && n < kUi2dScriptVars) instance->vars[n] = value;
}

uint32_t Ui2dScriptGetWord(Ui2dScriptInstance* instance, int32_t n) {
  constexpr int32_t kLastWord = (sizeof(Ui2dScriptInstance) - 8) / 4;
  if (!Ui2dScriptIsLive(instance) || n < 0 || n > kLastWord) return 0;
  // n = 20 reads byte 84, word_84; the largest n, 4114, reads the last word at byte 16460.
  return reinterpret_cast<const uint32_t*>(instance)[1 + n];
}

Ui2dScriptInstance* Ui2dScriptCurrent(void) { return Ui2dScriptCurrentInstance; }

}  // extern "C"
