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

extern "C" uint8_t ui2d_arena[4u << 20];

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

// An entry offset from two bytes: mostly in and around the program (its header, unaligned
// ones and past its end too), else far outside it.
uint32_t entry_word(FuzzBytes& in) {
  const uint32_t v = in.u8() | in.u8() << 8;
  return (v & 0x8000) == 0 ? v % (seq_menu_item_size + 32) : v << 17 | v;
}

int32_t pick_slot(FuzzBytes& in) {
  const int32_t slots[] = {kSlotA, kSlotB, kSlotShared, kSlotEmpty, kUi2dScriptSlots, -1};
  const uint32_t b = in.u8();
  return b < 0xF0 ? slots[b % 6] : static_cast<int32_t>(static_cast<int8_t>(b << 1));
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

void operation(FuzzBytes& in, void* const tasks[2]) {
  const uint32_t op = in.u8() % 10;
  if (op == 0) {
    const int32_t slot = pick_slot(in);
    const int32_t list = static_cast<int32_t>(in.u8() % 6) - 1;
    const int32_t entry = static_cast<int32_t>(static_cast<int8_t>(in.u8())) % 6;  // past the table too
    Ui2dScriptInstance* b = Ui2dScriptCreate(slot, list, entry);
    const uint32_t flags = in.u8();
    if (b != nullptr) b->flags = flags & kUi2dKeepOnKillAll;
    Ui2dScriptSetRegInt(b, 5, static_cast<int32_t>(in.u32()));
  } else if (op == 1) {
    Ui2dScriptKillAll(in.u32());
  } else if (op == 2) {
    const uint32_t b = in.u8();
    const int32_t list = b < 0xC0 ? kUi2dScriptManagerList : static_cast<int32_t>(b % 34) - 1;
    const uint32_t target = in.u8() % 34;
    Ui2dScriptKillList(list, target, kill_code(in), static_cast<int32_t>(static_cast<int8_t>(in.u8())) % 5);
  } else if (op == 3) {
    // The handler words as a script writes them: none, the handler, the loop; and a code.
    Ui2dScriptInstance* b = nth_live(in.u8() % kUi2dScriptPoolItems);
    const uint32_t which = in.u8() % 3;
    const uint32_t code = kill_code(in);
    if (b == nullptr) return;
    const uint32_t base = reinterpret_cast<uint32_t>(b->context.program_base);
    b->records[2].r[17] = which == 0 ? 0 : base + (which == 1 ? seq_menu_item_at_on_kill : seq_menu_item_at_count);
    b->records[2].r[18] = code;
  } else if (op == 4) {
    Ui2dScriptStopList(static_cast<int32_t>(in.u8() % 6) - 1);
  } else if (op == 5) {
    if (GameUi2dScripts.manager != nullptr) TaskSend(GameUi2dScripts.manager, kTaskStop);
  } else if (op == 6) {
    // The slot changes: cleared, given the other task, back to its own.
    const int32_t slot = pick_slot(in);
    const uint32_t which = in.u8() % 3;
    set_script(slot, which == 0 ? nullptr : tasks[which - 1]);
  } else if (op == 7) {
    // A slot's task ends under its instances (the slots keep referring to it).
    void* task = tasks[in.u8() & 1];
    if (TaskIsLive(task)) TaskSend(task, kTaskStop);
  } else if (op == 8) {
    Ui2dScriptInstance* b = nth_live(in.u8() % (kUi2dScriptPoolItems + 1));
    const int32_t n = static_cast<int32_t>(static_cast<int8_t>(in.u8()));
    const uint32_t value = in.u32();
    Ui2dScriptSetVar(b, n, value);
    Ui2dScriptSetRegInt(b, n, static_cast<int32_t>(value));
    Ui2dScriptSetRegFloat(b, n, 1.5f);
    (void)Ui2dScriptGetWord(b, n * 67);
    (void)Ui2dScriptBinding(b);
  } else {
    const int32_t slot = pick_slot(in);
    const float point[3] = {in.f32(), 0.0f, 0.0f};
    const float scale[3] = {100.0f, 100.0f, 100.0f};
    Ui2dScriptCreateAt(slot, static_cast<int32_t>(in.u8() % 4), static_cast<int32_t>(in.u8() % 8), point, scale);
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
  // Slot A's and the shared slot's tables from the input; slot B's lies inside its program,
  // at an offset the input picks.
  for (uint32_t t = 0; t < 2; ++t) {
    for (uint32_t& word : tables[t]) word = entry_word(in);
  }
  memcpy(tables_kept, tables, sizeof tables);
  const uint32_t inside = in.u8() * 4 % seq_menu_item_size;
  set_script(kSlotA, tasks[0]);
  set_script(kSlotShared, tasks[0]);
  set_script(kSlotB, tasks[1]);
  Ui2dScriptSetEntries(kSlotA, tables[0]);
  Ui2dScriptSetEntries(kSlotShared, tables[1]);
  Ui2dScriptSetEntries(kSlotB, reinterpret_cast<const uint32_t*>(program[1] + inside));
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
