// 2D script instances on the booted kernel: a slot program from a pack on the disc, instances
// of its entries created, stepped, stopped and killed through the manager task. Scripts log
// (frame count, value) pairs; each frame starts with a frame mark, each case ends with a mark.
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "script/tests/guest/assembled_scripts.h"
#include "script/tests/guest/test_commands.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/ui2d_script.h"

SEQ_LABEL(instances, steps);
SEQ_LABEL(instances, runner);
SEQ_LABEL(instances, on_kill);
SEQ_LABEL(instances, texts);
SEQ_LABEL(instances, spawner);

namespace {

constexpr uint32_t kHeapBytes = 4u << 20;
constexpr uint32_t kFrameMark = 0xF0000000u;
constexpr uint32_t kCaseMark = 0xEEEE0000u;
constexpr int32_t kSlot = 1;
enum Entry : int32_t { kSteps, kRunner, kTexts, kSpawner, kInHeader, kUnaligned };

uint32_t entries[6];
uint32_t frames;

void frame() {
  result_put(kFrameMark | ++frames);
  PadUpdate();
  TaskRunAll();
}

void frames_of(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) frame();
}

void mark() { result_put(kCaseMark); }

uint32_t live() {
  uint32_t n = 0;
  for (const ListLink& head : GameUi2dScripts.lists) {
    for (const ListLink* link = head.next; link != &head; link = link->next) ++n;
  }
  return n;
}

Ui2dScriptInstance* make(int32_t slot, int32_t list, int32_t entry, int32_t id) {
  Ui2dScriptInstance* b = Ui2dScriptCreate(slot, list, entry);

  Ui2dScriptSetRegInt(b, 5, id);
  Ui2dScriptSetRegInt(b, 6, id + 100);
  Ui2dScriptSetRegInt(b, 7, id + 200);
  return b;
}

// The kill handler's words as a script writes them: its address and the code it answers.
void arm(Ui2dScriptInstance* b, uint32_t code) {
  b->records[2].r[17] = reinterpret_cast<uint32_t>(b->context.program_base) + seq_instances_at_on_kill;
  b->records[2].r[18] = code;
}

uint32_t* spawn_group(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  uint32_t* a = nullptr;
  uint32_t* next = SeqFetch1(context, thread, &a, pc);
  const Ui2dScriptInstance* current = Ui2dScriptCurrent();
  make(current->slot, static_cast<int32_t>(*a >> 8), static_cast<int32_t>(*a & 0xFF), static_cast<int32_t>(*a));
  return next;
}

void start_up() {
  SysMemInit(kHeapBytes);
  MathInitTables();
  PadInit();
  TaskInit();
  SeqVmInit();
  TestCommandsInstall();
  SeqCommandTable[136] = spawn_group;
  FpackInitDisc(kFileSourceDisc);
  ResInit(700);
  DbgInit(0, 8);
  GameLoadPackSync("fpack/cmn/0000.fpk");
  entries[kSteps] = seq_instances_at_steps;
  entries[kRunner] = seq_instances_at_runner;
  entries[kTexts] = seq_instances_at_texts;
  entries[kSpawner] = seq_instances_at_spawner;
  entries[kInHeader] = 8;
  entries[kUnaligned] = seq_instances_at_steps + 2;
}

void load_slot() {
  Ui2dScriptLoad(kSlot, "script/instances");
  Ui2dScriptSetEntries(kSlot, entries);
}

// List then creation order, the first frame on creation, the end event a frame after the
// threads end, then freed.
void order() {
  make(kSlot, 1, kSteps, 11);
  make(kSlot, 0, kSteps, 12);
  make(kSlot, 1, kSteps, 13);
  frames_of(5);
  result_put(live());
  mark();
}

// Made during a pass: behind the last of the list being passed next frame, a later list now.
void made_in_a_pass() {
  make(kSlot, 1, kSpawner, 14);
  frames_of(5);
  result_put(live());
  mark();
}

// The manager's stop: 240, a frame without instances, then their end events.
void manager_stop() {
  make(kSlot, 2, kRunner, 21);
  make(kSlot, 2, kRunner, 22);
  frame();
  TaskSend(GameUi2dScripts.manager, kTaskStop);
  frames_of(3);
  result_put(live());
  mark();
}

void kill_all() {
  make(kSlot, 0, kRunner, 31);
  Ui2dScriptInstance* kept = make(kSlot, 0, kRunner, 32);
  kept->flags = kUi2dKeepOnKillAll;
  arm(kept, kUi2dKillAll);
  GameSysWork.kill_target = kSlot;
  frame();
  Ui2dScriptKillAll(5);
  result_put(TaskKill.parameter);
  frame();  // 31's end event; 32's handler
  Ui2dScriptKillAll(0);
  frame();  // the handler fired once: 32 runs on
  result_put(live());
  Ui2dScriptStopList(-1);  // 32's end event at once
  result_put(live());
  mark();
}

// Targeted kills on the manager's list with limits 0-3: the handled count, then who fired.
void targeted() {
  Ui2dScriptInstance* b[4];
  for (int i = 0; i < 4; ++i) b[i] = make(kSlot, 0, kRunner, 41 + i);
  frame();
  const int32_t limits[] = {2, 0, 1, 3};
  for (const int32_t limit : limits) {
    for (Ui2dScriptInstance* one : b) {
      if (one->records[2].r[18] == 0) arm(one, 7);
    }
    if (limit == 0) {
      b[2]->records[2].r[18] = 0;  // one without a handler armed
    }
    Ui2dScriptKillList(kUi2dScriptManagerList, kSlot, 7, limit);
    result_put(TaskHandledCount);
    frame();
  }
  Ui2dScriptKillList(kUi2dScriptManagerList, kSlot, 8, 0);  // a code none answers
  result_put(TaskHandledCount);
  Ui2dScriptStopList(0);
  mark();
}

// Target 0 and 32 reach slot 0 only; slot 1 answers its own number.
void targets() {
  Ui2dScriptSetScript(0, GameUi2dScripts.slots[kSlot].task);
  Ui2dScriptSetEntries(0, entries);
  Ui2dScriptInstance* zero = make(0, 0, kRunner, 51);
  Ui2dScriptInstance* one = make(kSlot, 0, kRunner, 52);
  frame();
  const uint32_t targets[] = {0, 32, 1, 2};
  for (const uint32_t target : targets) {
    arm(zero, 9);
    arm(one, 9);
    Ui2dScriptKillList(kUi2dScriptManagerList, target, 9, 0);
    result_put(TaskHandledCount);
    result_put(zero->records[2].r[18] == 0 ? 1u : 0u);
    result_put(one->records[2].r[18] == 0 ? 1u : 0u);
  }
  Ui2dScriptStopList(-1);
  Ui2dScriptSetScript(0, nullptr);
  mark();
}

// Binding variables as text operands; the setters' and reader's bounds.
void bindings() {
  Ui2dScriptInstance* b = Ui2dScriptCreate(kSlot, 3, kTexts);
  Ui2dScriptSetVar(b, 3, 0x12345678u);
  Ui2dScriptSetVar(b, 16, 0xBADu);   // past the 16 variables: ignored
  Ui2dScriptSetVar(b, -1, 0xBADu);
  Ui2dScriptSetRegInt(b, 24, 0xBAD);  // past the 24 registers: ignored
  result_put(b->vars[0]);
  result_put(b->records[2].r[0]);
  result_put(b->layout.parts == b->parts ? 1u : 0u);
  result_put(Ui2dScriptGetWord(b, 2));     // the state word
  result_put(Ui2dScriptGetWord(b, 0));     // the list
  b->parts[15].reserved932[2] = 0xC0FFEEu;
  result_put(Ui2dScriptGetWord(b, 4114));  // the block's last word
  result_put(Ui2dScriptGetWord(b, 4115));  // past it: 0
  result_put(Ui2dScriptGetWord(nullptr, 2));
  auto* stray = reinterpret_cast<Ui2dScriptInstance*>(entries);
  Ui2dScriptSetVar(stray, 0, 0xBADu);  // not a pool item: ignored
  result_put(entries[0] == seq_instances_at_steps);
  result_put(Ui2dScriptBinding(b) == &b->binding);
  frames_of(3);
  mark();
}

// Every instance's 16 parts reach the queue.
void parts_drawn() {
  Ui2dScriptInstance* b[2] = {make(kSlot, 0, kRunner, 61), make(kSlot, 1, kRunner, 62)};
  for (Ui2dScriptInstance* one : b) {
    for (LayoutPart& part : one->parts) {
      LytPartSetup(&part, -1, 0, 0, 0);
      LytPartSetSize(&part, 8.0f, 8.0f);
    }
  }
  Draw2dReset();
  frame();
  uint32_t queued = 0;
  for (uint32_t i = 0; i < 3 * GameDraw2d.layer_count; ++i) queued += GameDraw2d.front[i].count;
  result_put(queued);
  Ui2dScriptStopList(-1);
  mark();
}

// Eight at most; every refused creation null.
void refusals() {
  uint32_t made = 0;
  for (int i = 0; i < 8; ++i) made += make(kSlot, i & 3, kRunner, 70 + i) != nullptr ? 1 : 0;
  result_put(made);
  result_put(reinterpret_cast<uint32_t>(Ui2dScriptCreate(kSlot, 0, kRunner)));
  Ui2dScriptStopList(-1);
  const int32_t refused[][3] = {{32, 0, kRunner}, {-1, 0, kRunner}, {kSlot, 4, kRunner}, {kSlot, -1, kRunner},
                                {2, 0, kRunner},  {kSlot, 0, -1},     {kSlot, 0, kInHeader},
                                {kSlot, 0, kUnaligned}};
  for (const auto& r : refused) result_put(reinterpret_cast<uint32_t>(Ui2dScriptCreate(r[0], r[1], r[2])));
  result_put(live());
  mark();
}

// The slot's task ends under running instances: freed without running; a slot cleared under
// one: its end event first.
void slot_gone() {
  make(kSlot, 0, kRunner, 81);
  make(kSlot, 1, kRunner, 82);
  frame();
  TaskSend(GameUi2dScripts.slots[kSlot].task, kTaskStop);
  frames_of(2);
  result_put(live());
  load_slot();
  make(kSlot, 0, kRunner, 83);
  frame();
  void* task = GameUi2dScripts.slots[kSlot].task;
  Ui2dScriptLoad(kSlot, nullptr);  // 83's end event at once
  result_put(live());
  TaskSend(task, kTaskStop);  // the slot only referred to its task
  frame();
  mark();
}

}  // namespace

void test_main(void) {
  start_up();
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t tasks = TaskCount();
  Draw2dInit(0x18000, 21, 1);
  load_slot();
  frame();  // the manager's first step runs nothing
  order();
  made_in_a_pass();
  manager_stop();
  kill_all();
  targeted();
  targets();
  bindings();
  parts_drawn();
  refusals();
  slot_gone();
  // The last slot program loaded ends; Draw2dTerm gives the rest back.
  load_slot();
  make(kSlot, 0, kRunner, 91);
  TaskSend(GameUi2dScripts.slots[kSlot].task, kTaskStop);
  frames_of(2);
  Draw2dTerm();
  result_put(HeapUsedBlocks(&MainHeap) == used ? 1u : 0u);
  result_put(TaskCount() == tasks ? 1u : 0u);
  result_put(GameUi2dScripts.pool == nullptr && GameUi2dScripts.manager == nullptr ? 1u : 0u);
}
