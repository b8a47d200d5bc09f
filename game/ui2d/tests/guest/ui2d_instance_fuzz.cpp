// The 2D script instances from fuzzed bytes: a fixed slot program (menu_item.sq) held by
// plain script tasks in slots 1 and 31 (slot 0 shares slot 1's), the slots' entry tables
// (one of them inside the program itself) and a stream of creations, kills, handler words,
// stops, slot changes and setters between frames. Before and after every frame the heap's
// blocks, two fence blocks, the program's bytes, the entry tables and the instance lists are
// checked: only the instance records may change. Every instance, slot task and fence is given
// back at the end.
#include "core/base/heap.h"
#include "core/base/task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "ui2d/ui2d_script.h"
#include "fuzz_bytes.h"
#include "menu_item_task.h"

extern "C" {
extern const unsigned seq_menu_item_at_arm, seq_menu_item_at_idle, seq_menu_item_at_blink, seq_menu_item_at_calls,
    seq_menu_item_at_ended, seq_menu_item_at_entries;
extern uint8_t ui2d_arena[4u << 20];
// The instances made and the handlers fired over every input so far (the test's proof that
// the inputs reach them).
uint32_t ui2d_fuzz_made, ui2d_fuzz_fired;
}

namespace {

constexpr uint32_t kTableWords = 4;
constexpr uint32_t kFenceBytes = 256;
constexpr uint8_t kFence = 0xA5;
constexpr uint32_t kMostOps = 64;  // between two frames
constexpr int32_t kSlotA = 1, kSlotB = 31, kSlotShared = 0, kSlotEmpty = 2;

enum Finding : int32_t {
  kHeapBroken = 1, kFenceWritten, kProgramWritten, kTableWritten, kListBroken, kSlotWritten,
};

alignas(16) uint8_t program[2][kMenuItemBytes];
ResEntry resources[2];
uint32_t tables[2][kTableWords];
uint32_t tables_kept[2][kTableWords];
uint8_t* fences[2];

struct Slots {
  void* task[kUi2dScriptSlots];
};
Slots expected;

bool heap_sound(uint32_t heap_bytes) {
  const uint8_t* const low = ui2d_arena;
  const uint8_t* const high = ui2d_arena + heap_bytes;
  const HeapBlock* const sentinel = &MainHeap.sentinel;
  uint32_t blocks = 0;
  for (const HeapBlock* b = sentinel->next; b != sentinel; b = b->next) {
    const auto* at = reinterpret_cast<const uint8_t*>(b);
    if (at < low || at + 16 > high || b->size < 16 || b->size % 16 != 0 || b->next->prev != b) return false;
    if (b->state != kHeapFree && b->state != kHeapUsed && b->state != kHeapUsedAligned) return false;
    if (b->next != sentinel && reinterpret_cast<const uint8_t*>(b->next) != at + b->size) return false;
    if (++blocks > heap_bytes / 16) return false;
  }
  return true;
}

bool fence_intact(const uint8_t* fence) {
  for (uint32_t i = 0; i < kFenceBytes; ++i) {
    if (fence[i] != kFence) return false;
  }
  return true;
}

// The program's bytes as assembled, but its resource word, which the task's start writes.
bool program_intact(const uint8_t* copy) {
  const SeqProgramHeader* h = reinterpret_cast<const SeqProgramHeader*>(copy);
  const uint32_t resource_at = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&h->resource) - copy);
  for (uint32_t i = 0; i < seq_menu_item_size; ++i) {
    if ((i < resource_at || i >= resource_at + 4) && copy[i] != seq_menu_item[i]) return false;
  }
  return true;
}

bool pool_item(const Ui2dScriptInstance* b) {
  const ItemPool* pool = GameUi2dScripts.pool;
  const uint64_t stride = ItemPoolStride(sizeof(Ui2dScriptInstance));
  const auto at = reinterpret_cast<uintptr_t>(b) - 4;  // behind the item's link word
  const auto first = reinterpret_cast<uintptr_t>(pool->first);
  return at >= first && (at - first) % stride == 0 && (at - first) / stride < kUi2dScriptPoolItems;
}

bool lists_sound() {
  uint32_t n = 0;
  for (int32_t list = 0; list < kUi2dScriptLists; ++list) {
    const ListLink& head = GameUi2dScripts.lists[list];
    for (const ListLink* link = head.next; link != &head; link = link->next) {
      const auto* b = static_cast<const Ui2dScriptInstance*>(link->owner);
      if (++n > kUi2dScriptPoolItems || link->next->prev != link || !pool_item(b) || &b->link != link) return false;
      if (b->list != list || b->slot < 0 || b->slot >= kUi2dScriptSlots) return false;
    }
  }
  return true;
}

int32_t check(uint32_t heap_bytes) {
  if (!heap_sound(heap_bytes)) return kHeapBroken;
  if (!fence_intact(fences[0]) || !fence_intact(fences[1])) return kFenceWritten;
  if (!program_intact(program[0]) || !program_intact(program[1])) return kProgramWritten;
  if (memcmp(tables, tables_kept, sizeof tables) != 0) return kTableWritten;
  if (!lists_sound()) return kListBroken;
  for (int32_t s = 0; s < kUi2dScriptSlots; ++s) {
    if (GameUi2dScripts.slots[s].task != expected.task[s]) return kSlotWritten;
  }
  return 0;
}

void set_script(int32_t slot, void* task) {
  Ui2dScriptSetScript(slot, task);
  if (slot >= 0 && slot < kUi2dScriptSlots) expected.task[slot] = task;
}

// Any offset at or past the program's end: a word taken as it comes could land inside the
// program on a command's operands.
uint32_t far_outside(uint32_t word) {
  return seq_menu_item_size + word % (UINT32_MAX - seq_menu_item_size);
}

// An entry offset: mostly one of the program's entry points, else one that creation must
// refuse (in the header, off a word, past the program's end, far outside it). An entry into
// the middle of a command would run its operands as commands: the interpreter stops the game
// on such a program, as on any broken one.
uint32_t entry_word(FuzzBytes& in) {
  const uint32_t entry_points[] = {seq_menu_item_at_item,  seq_menu_item_at_count, seq_menu_item_at_arm,
                                   seq_menu_item_at_idle,  seq_menu_item_at_on_kill, seq_menu_item_at_blink,
                                   seq_menu_item_at_calls, seq_menu_item_at_ended};
  const uint32_t b = in.u8(), n = b >> 3;
  switch (b & 7) {
    case 5: return n & 15;
    case 6: return entry_points[n % 8] + 1 + n % 3;
    case 7: return (n & 0x10) != 0 ? far_outside(in.u32()) : seq_menu_item_size + 4 * (n & 7);
    default: return entry_points[n % 8];
  }
}

int32_t pick_slot(FuzzBytes& in) {
  const int32_t slots[] = {kSlotA, kSlotA, kSlotB, kSlotShared, kSlotEmpty, kUi2dScriptSlots, -1};
  const uint32_t b = in.u8();
  return b < 0xF0 ? slots[b % 7] : static_cast<int32_t>(static_cast<int8_t>(b << 1));
}

// Mostly the instances' slots (0 and 32 both reach slot 0), else any of 0-33.
uint32_t pick_target(FuzzBytes& in) {
  const uint32_t targets[] = {kSlotA, kSlotB, 0, kUi2dScriptSlots};
  const uint32_t b = in.u8();
  return b < 0xC0 ? targets[b % 4] : b % 34;
}

// A list number: mostly 0-3, sometimes one outside.
int32_t pick_list(FuzzBytes& in) {
  const uint32_t b = in.u8() % 8;
  return b < 4 ? static_cast<int32_t>(b) : b == 4 ? kUi2dScriptLists : b == 5 ? -1 : static_cast<int32_t>(b % 4);
}

// The n-th live instance in list order, or null.
Ui2dScriptInstance* nth_live(uint32_t n) {
  for (ListLink& head : GameUi2dScripts.lists) {
    for (ListLink* link = head.next; link != &head; link = link->next) {
      if (n-- == 0) return static_cast<Ui2dScriptInstance*>(link->owner);
    }
  }
  return nullptr;
}

uint32_t kill_code(FuzzBytes& in) {
  const uint32_t b = in.u8();
  return b % 4 == 0 ? kUi2dKillAll : b % 4 == 1 ? 7 : b % 4 == 2 ? 0 : in.u32();
}

void create(FuzzBytes& in) {
  const int32_t slot = pick_slot(in);
  const int32_t list = pick_list(in);
  const uint32_t e = in.u8() % 8;
  const int32_t entry = e < 6 ? static_cast<int32_t>(e % 4) : e == 6 ? 5 : -1;  // past the table too
  const uint32_t flags = in.u8();
  Ui2dScriptInstance* b = nullptr;
  if ((flags & 0x80) == 0) {
    b = Ui2dScriptCreate(slot, list, entry);
  } else {
    const float point[3] = {in.f32(), 0.0f, 0.0f};
    const float scale[3] = {100.0f, 100.0f, 100.0f};
    b = Ui2dScriptCreateAt(slot, list, entry, point, scale);
  }
  if (b != nullptr) b->flags = flags & kUi2dKeepOnKillAll;
  ui2d_fuzz_made += b != nullptr;
  Ui2dScriptSetRegInt(b, 5, static_cast<int32_t>(in.u32()));
}

// The handler words as a script writes them: none, the handler, the loop; and a code.
void arm(FuzzBytes& in) {
  Ui2dScriptInstance* b = nth_live(in.u8() % kUi2dScriptPoolItems);
  const uint32_t which = in.u8() % 3;
  const uint32_t code = kill_code(in);
  if (b == nullptr) return;
  const uint32_t base = reinterpret_cast<uint32_t>(b->context.program_base);
  b->records[2].r[17] = which == 0 ? 0 : base + (which == 1 ? seq_menu_item_at_on_kill : seq_menu_item_at_count);
  b->records[2].r[18] = code;
}

// The setters and the reader with any numbers; the main thread's pc, hook pc and stack
// pointer are left alone (a script that points them astray is a broken script), their
// numbers moved on.
void set_words(FuzzBytes& in) {
  Ui2dScriptInstance* b = nth_live(in.u8() % (kUi2dScriptPoolItems + 1));
  int32_t n = static_cast<int32_t>(static_cast<int8_t>(in.u8())) % 30;
  if (n == kSeqPc || n == kSeqSp || n == kSeqHookPc) n += 2;
  const uint32_t value = in.u32();
  Ui2dScriptSetVar(b, n, value);
  Ui2dScriptSetRegInt(b, n, static_cast<int32_t>(value));
  Ui2dScriptSetRegFloat(b, n, 1.5f);
  (void)Ui2dScriptGetWord(b, n * 171);
  (void)Ui2dScriptBinding(b);
}

void operation(FuzzBytes& in, void* const tasks[2]) {
  switch (in.u8() % 12) {
    case 0: case 1: case 2: case 3: create(in); break;
    case 4: Ui2dScriptKillAll(in.u32()); break;
    case 5: case 6: {
      const uint32_t b = in.u8();
      const int32_t list = b < 0xC0 ? kUi2dScriptManagerList : static_cast<int32_t>(b % 34) - 1;
      const uint32_t target = pick_target(in);
      const uint32_t code = kill_code(in);
      Ui2dScriptKillList(list, target, code, static_cast<int32_t>(static_cast<int8_t>(in.u8())) % 5);
      ui2d_fuzz_fired += TaskHandledCount;
      break;
    }
    case 7: arm(in); break;
    case 8: Ui2dScriptStopList(pick_list(in)); break;
    case 9:
      if (GameUi2dScripts.manager != nullptr) TaskSend(GameUi2dScripts.manager, kTaskStop);
      break;
    case 10: {
      // The slot changes: cleared, given the other task, back to its own; or a slot's task ends
      // under its instances (the slots keep referring to it).
      const int32_t slot = pick_slot(in);
      const uint32_t which = in.u8() % 8;
      if (which < 3) {
        set_script(slot, which == 0 ? nullptr : tasks[which - 1]);
      } else if (which == 3 && TaskIsLive(tasks[slot & 1])) {
        TaskSend(tasks[slot & 1], kTaskStop);
      }
      break;
    }
    default: set_words(in); break;
  }
}

}  // namespace

// 0 when every check held over `frames` frames, else the first finding; -1 when the slot
// tasks cannot start. The heap holds what it held before the call once it returns.
extern "C" int32_t ui2d_fuzz_instances(const uint8_t* bytes, uint32_t size, uint32_t frames, uint32_t heap_bytes) {
  FuzzBytes in{bytes, size};
  memset(&expected, 0, sizeof expected);
  for (int32_t s = 0; s < kUi2dScriptSlots; ++s) expected.task[s] = GameUi2dScripts.slots[s].task;
  SeqVmInit();
  fences[0] = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kFenceBytes));
  void* tasks[2] = {MenuItemTask(program[0], &resources[0]), MenuItemTask(program[1], &resources[1])};
  fences[1] = static_cast<uint8_t*>(HeapAlloc(&MainHeap, kFenceBytes));
  if (fences[0] == nullptr || fences[1] == nullptr || tasks[0] == nullptr || tasks[1] == nullptr) return -1;
  memset(fences[0], kFence, kFenceBytes);
  memset(fences[1], kFence, kFenceBytes);
  // Slot A's and the shared slot's tables from the input; slot B's is the program's own table
  // of two entries, the entry numbers past it reaching past the program's end.
  for (uint32_t t = 0; t < 2; ++t) {
    for (uint32_t& word : tables[t]) word = entry_word(in);
  }
  memcpy(tables_kept, tables, sizeof tables);
  set_script(kSlotA, tasks[0]);
  set_script(kSlotShared, tasks[0]);
  set_script(kSlotB, tasks[1]);
  Ui2dScriptSetEntries(kSlotA, tables[0]);
  Ui2dScriptSetEntries(kSlotShared, tables[1]);
  Ui2dScriptSetEntries(kSlotB, reinterpret_cast<const uint32_t*>(program[1] + seq_menu_item_at_entries));
  int32_t finding = check(heap_bytes);
  for (uint32_t f = 0; f < frames && finding == 0; ++f) {
    for (uint32_t ops = in.u8() % kMostOps; ops > 0; --ops) operation(in, tasks);
    finding = check(heap_bytes);
    TaskRunAll();
    if (finding == 0) finding = check(heap_bytes);
  }
  Ui2dScriptStopList(-1);
  for (int32_t s = 0; s < kUi2dScriptSlots; ++s) Ui2dScriptSetScript(s, nullptr);
  MenuItemTaskEnd(tasks[0]);
  MenuItemTaskEnd(tasks[1]);
  HeapFree(&MainHeap, fences[0]);
  HeapFree(&MainHeap, fences[1]);
  return finding;
}
