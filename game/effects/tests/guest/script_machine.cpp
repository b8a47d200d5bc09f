// The machine's scenarios: starts and their limits, waits and the time step, holds, end
// rules, layers and passes, signals and kills, the run counter, repeat blocks, program
// faults, the handle registry, and every record back after the kills. Each part ends with a
// mark.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_ops.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "script_program.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace script_test {
namespace {

FIXED_ADDRESS FighterObject owner;
FIXED_ADDRESS FighterObject sender;
FIXED_ADDRESS float side_record[8];

constexpr uint32_t kImm = 44;
constexpr uint32_t kIndexed = 45;

uint32_t free_threads() { return free_items(GameEffects.pools[kEftPoolScriptThreads]); }
uint32_t free_instances() { return free_items(GameEffects.pools[kEftPoolScripts]); }

void frame(EftScript* s) { EftScriptTask(s, kTaskStep); }

EftScript* start(uint32_t entry, int32_t threads = 0) {
  EftScript* s = EftScriptStart(threads, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  s->threads[0]->r[kEftPc] = Words{}.address(entry);
  return s;
}

// Ends an instance at once: state 240 and its frame message.
void finish(EftScript* s) {
  s->state = kEftScriptEnding;
  frame(s);
}

void report_starts() {
  const uint32_t threads = free_threads(), instances = free_instances(), blocks = HeapUsedBlocks(&MainHeap);
  EftScript* nine = EftScriptStart(9, 0, 0, kList);
  result_put(nine != nullptr ? static_cast<uint32_t>(nine->thread_count) : 0);
  result_put(EftScriptStart(10, 0, 0, kList) == nullptr);
  result_put(EftScriptStart(0, 11, 0, kList) == nullptr);
  EftScript* with_array = EftScriptStart(1, 0, 4, kList);
  result_put(static_cast<uint32_t>(with_array->integer_count));
  result_put(with_array->integers != nullptr && with_array->integers[3] == 0);
  result_put(with_array->flags);
  result_put(static_cast<uint32_t>(with_array->state));
  result_put(static_cast<uintptr_t>(with_array->threads[1]->r[kEftInstance]) == reinterpret_cast<uintptr_t>(with_array));
  // Threads run dry: 12 of the 120 are taken, ten more instances of ten take 100, the rest
  // find 8 and give them back.
  EftScript* full[12] = {};
  for (EftScript*& s : full) s = EftScriptStart(9, 0, 0, kList);
  result_put(free_threads());
  const uint32_t before_failed = free_instances();
  result_put(EftScriptStart(9, 0, 0, kList) == nullptr);
  result_put(free_instances() == before_failed);
  for (EftScript* s : full) {
    if (s != nullptr) EftScriptFree(s);
  }
  EftScriptFree(nine);
  EftScriptFree(with_array);
  result_put(free_threads() == threads);
  result_put(free_instances() == instances);
  result_put(HeapUsedBlocks(&MainHeap) == blocks);
  result_put(kMark);
}

// r4 after each of `frames` frames.
void report_frames(EftScript* s, int frames, int reg = 4) {
  for (int i = 0; i < frames; ++i) {
    frame(s);
    result_put(static_cast<uint32_t>(s->threads[0]->r[reg]));
  }
}

// Wait 3, then r4 += 1, then stay.
uint32_t wait_then_count() {
  Words w;
  w.at(head(0, 5));
  w.at(3);
  w.at(head(4, 6, 0, 4));
  w.at(head(0, 2));
  return 0;
}

void report_waits() {
  EftScript* s = start(wait_then_count());
  report_frames(s, 5);
  finish(s);
  // A motion rate of 0.5 steps 128 a frame.
  side_record[3] = 1.0f / 120.0f;
  owner.side_record = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(side_record));
  s = start(wait_then_count());
  EftScriptSetOwner(s, &owner);
  s->flags |= kEftOwnerRate;
  report_frames(s, 8);
  finish(s);
  // The first frame ignores a wait already set; a negative wait never runs out.
  {
    Words w;
    w.at(head(4, 6, 0, 4));
    w.at(head(0, 3));
    w.at(head(4, 6, 0, 4));
    w.at(head(0, 2));
  }
  s = start(0);
  s->threads[0]->r[kEftWait] = 512;
  frame(s);
  result_put(static_cast<uint32_t>(s->threads[0]->r[4]));
  s->threads[0]->r[kEftWait] = -1;
  report_frames(s, 4);
  finish(s);
  result_put(kMark);
}

// Main waits a frame, then counts r4; the per-frame program counts r5; three frames paused.
void report_held_frames() {
  Words w;
  w.at(head(0, 3));
  w.at(head(4, 6, 0, 4));
  w.at(head(0, 2));
  w.at(head(4, 6, 0, 5));
  w.at(head(0, 2));
  EftScript* s = start(0);
  s->threads[0]->r[kEftFrameProgram] = w.address(3);
  GamePause.value = kPauseValuePaused;
  for (int i = 0; i < 3; ++i) frame(s);
  GamePause.value = 0;
  result_put(static_cast<uint32_t>(s->threads[0]->r[4]));
  result_put(static_cast<uint32_t>(s->threads[0]->r[5]));
  frame(s);
  result_put(static_cast<uint32_t>(s->threads[0]->r[4]));
  finish(s);
}

// Rows: pause, battle rules, owner (0 none), owner's stop, hit-stop, status words 1, 5 and 9,
// and the instance flags; reported held and hidden.
struct HoldRow {
  int16_t pause;
  uint32_t rules;
  bool has_owner;
  int32_t stop, hit_stop;
  uint32_t status1, status5, status9, flags;
};

constexpr HoldRow kHoldRows[] = {
    {0, 0, true, 0, 0, 0, 0, 0, 0},
    {15, 0, true, 0, 0, 0, 0, 0, 0},
    {0, 0, true, 2, 0, 0, 0, 0, kEftOwnerStops},
    {0, 0, true, 0, 1, 0, 0, 0, kEftOwnerStops},
    {0, 0, true, 2, 0, 0, 0, 0, 0},
    {0, 0, false, 0, 0, 0, 0, 0, kEftOwnerStops},
    {0, 0x800000, true, 0, 0, 0, 0, 0, 0},
    {0, 0x800000, true, 0, 0, 0, 0, 0x1000000, 0},
    {0, 0x800000, false, 0, 0, 0, 0, 0, 0},
    {0, 0x800000, true, 0, 0, 0, 0, 0, kEftOwnHitStop},
    {0, 0x800000, true, 0, 3, 0, 0, 0, kEftOwnHitStop},
    {0, 0x800000, true, 0, 3, 0, 0, 0x1000000, kEftOwnHitStop},
    {0, 0x400, true, 0, 0, 0, 0, 0, 0},
    {0, 0x400, true, 0, 0, 0, 0, 0, kEftNotRuleHeld},
    {0, 0x400, true, 0, 0, 0x2000000, 0, 0, kEftNotRuleHeld | kEftRuleHeldByOwner},
    {0, 0x400, true, 0, 0, 0, 0, 0, kEftNotRuleHeld | kEftRuleHeldByOwner},
    {0, 0, true, 0, 0, 0, 3, 0, kEftHideUnshown},
    {0, 0, true, 0, 0, 0, 3, 0, 0},
    {0, 0, false, 0, 0, 0, 0, 0, kEftHideUnshown},
};

void report_holds() {
  for (const HoldRow& row : kHoldRows) {
    memset(&owner, 0, sizeof owner);
    GamePause.value = row.pause;
    GameBattle.battle_flags = row.rules;
    owner.stop_counter = row.stop;
    owner.hit_stop = row.hit_stop;
    owner.status[1] = row.status1;
    owner.status[5] = row.status5;
    owner.status[9] = row.status9;
    const FighterObject* o = row.has_owner ? &owner : nullptr;
    result_put(static_cast<uint32_t>(EftScriptHeld(o, row.flags)) | static_cast<uint32_t>(EftScriptHidden(o, row.flags)) << 1);
  }
  GamePause.value = 0;
  GameBattle.battle_flags = 0;
  memset(&owner, 0, sizeof owner);
  report_held_frames();
  result_put(kMark);
}

// Rows: flags, status words 0, 1 and 3, whether the action changes after the start; the
// state after the first two frames.
struct EndRow {
  uint32_t flags, status0, status1, status3;
  bool action_changes, has_owner;
};

constexpr EndRow kEndRows[] = {
    {kEftEndOwnerUnflagged, 0, 0, 0, false, true},       {kEftEndOwnerUnflagged, 0, 0x2000, 0, false, true},
    {kEftEndOwnerStatus3, 0, 0, 0x200, false, true},     {kEftEndOwnerStatus3, 0, 0, 0x100, false, true},
    {kEftEndOwnerStatus0, 0x1000, 0, 0, false, true},    {kEftEndOwnerStatus0, 0x800, 0, 0, false, true},
    {kEftEndActionChange, 0, 0, 0, true, true},          {kEftEndActionChange, 0, 0, 0, false, true},
    {kEftEndOwnerUnflagged, 0, 0, 0, false, false},      {0, 0x1000, 0, 0x200, true, true},
};

void report_end_rules() {
  Words w;
  w.at(head(0, 2));
  for (const EndRow& row : kEndRows) {
    memset(&owner, 0, sizeof owner);
    owner.action = 5;
    EftScript* s = start(0);
    if (row.has_owner) EftScriptSetOwner(s, &owner);
    s->flags |= row.flags;
    owner.status[0] = row.status0;
    owner.status[1] = row.status1;
    owner.status[3] = row.status3;
    frame(s);
    if (s->state == kEftScriptRunning && row.action_changes) {
      owner.action = 6;
      frame(s);
    }
    result_put(static_cast<uint32_t>(s->state));
    finish(s);
  }
  // The action changed by thread 0 in the frame: thread 1 does not run after it.
  memset(&owner, 0, sizeof owner);
  owner.action = 5;
  Words p;
  p.at(head(4, 1, kIndexed, kImm));  // owner->action = 9, through r10
  p.at(static_cast<uint32_t>(__builtin_offsetof(FighterObject, action)));
  p.at(10u << 24);
  p.at(kImm);
  p.at(9);
  p.at(head(0, 2));
  p.at(head(4, 6, 0, 4));
  p.at(head(0, 2));
  EftScript* s = start(0, 1);
  EftScriptSetOwner(s, &owner);
  s->flags |= kEftEndActionChange;
  s->threads[0]->r[10] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&owner));
  s->threads[1]->r[kEftPc] = p.address(6);
  frame(s);
  result_put(static_cast<uint32_t>(s->threads[1]->r[4]));
  result_put(static_cast<uint32_t>(s->state));
  result_put(static_cast<uint32_t>(owner.action));
  finish(s);
  result_put(kMark);
}

FIXED_ADDRESS uint32_t display_list[1024];

void report_layers() {
  ge_list_begin(gu_list(), display_list, 1024);
  Words w;
  w.at(head(0, 2));
  w.at(head(4, 6, 0, 6));
  w.at(head(0, 2));
  constexpr uint32_t kPasses[] = {0x10, 0x20, 0x40, 0x80, 0x100, 0x180};
  EftScript* s = start(0);
  s->threads[0]->r[kEftDrawProgram] = w.address(1);
  for (uint32_t layer = 0; layer < 4; ++layer) {
    uint32_t drawn = 0;
    s->flags = (s->flags & ~static_cast<uint32_t>(kEftLayerMask)) | layer << 2;
    for (uint32_t i = 0; i < 6; ++i) {
      const int32_t before = s->threads[0]->r[6];
      EftScriptTask(s, kPasses[i]);
      if (s->threads[0]->r[6] != before) drawn |= 1u << i;
    }
    result_put(drawn);
  }
  GameBattle.battle_flags = 0x20000000;
  EftScriptTask(s, 0x100);
  GameBattle.battle_flags = 0;
  result_put(static_cast<uint32_t>(s->threads[0]->r[6]));
  finish(s);
  result_put(kMark);
}

void send(uint32_t target, uint32_t code, void* from) {
  GameSysWork.kill_target = target;
  GameSysWork.kill_code = code;
  GameSysWork.msg_owner = from;
  TaskSendList(kList, kTaskMsgKill, 0);
}

void report_signals() {
  // Threads 0 and 1 listen to 55, thread 2 to 56; each signal program counts its own r4.
  Words w;
  w.at(head(0, 2));
  w.at(head(4, 6, 0, 4));
  w.at(head(0, 2));
  memset(&owner, 0, sizeof owner);
  owner.slot = 3;
  EftScript* s = start(0, 2);
  EftScriptSetOwner(s, &owner);
  result_put(static_cast<uint32_t>(s->owner_id));
  const int32_t codes[] = {55, 55, 56};
  for (int i = 0; i < 3; ++i) {
    s->threads[i]->r[kEftListenCode] = codes[i];
    s->threads[i]->r[kEftSignalProgram] = w.address(1);
  }
  send(103, 55, nullptr);
  result_put(TaskHandledCount);
  send(104, 55, nullptr);
  result_put(TaskHandledCount);
  for (int i = 0; i < 3; ++i) result_put(static_cast<uint32_t>(s->threads[i]->r[4]));
  // Kill by owner ends only the instances of the sender's id; kill-all all but those with flag
  // 0x2.
  EftScript* foreign = start(0);
  memset(&sender, 0, sizeof sender);
  sender.slot = 4;
  EftScriptSetOwner(foreign, &sender);
  sender.slot = 3;
  send(0, kKillOwner, &sender);
  result_put(static_cast<uint32_t>(s->state));
  result_put(static_cast<uint32_t>(foreign->state));
  frame(s);
  EftScript* survivor = start(0);
  survivor->flags |= kEftSurviveKillAll;
  send(0, kKillAll, nullptr);
  result_put(static_cast<uint32_t>(survivor->state));
  result_put(static_cast<uint32_t>(foreign->state));
  frame(foreign);
  // The stop message: state 241.
  result_put(static_cast<uint32_t>(EftScriptTask(survivor, kTaskStop)));
  result_put(static_cast<uint32_t>(survivor->state));
  frame(survivor);
  result_put(kMark);
}

void report_run_counter(uint32_t threshold) {
  Words w;
  w.at(head(0, 2));
  w.at(head(0, 10, 0, kImm));
  w.at(threshold);
  w.at(head(4, 6, 0, 4));
  w.at(head(0, 2));
  EftScript* s = start(0, 2);
  s->threads[1]->r[kEftPc] = w.address(0);
  s->threads[2]->r[kEftPc] = w.address(1);
  for (int i = 0; i < 5; ++i) {
    frame(s);
    result_put(static_cast<uint32_t>(s->run_counter));
    result_put(static_cast<uint32_t>(s->threads[2]->r[4]));
  }
  finish(s);
}

// Body r4 += 1, then r5 += 1 after the block; `interval` and `count` as given, r6 after the
// block's eight frames.
void report_repeat(uint32_t count, uint32_t interval) {
  Words w;
  w.at(head(0, 6, kImm));
  w.at(count);
  w.at(kImm);  // B's descriptor after A's extra word
  w.at(interval);
  w.at(1);
  w.at(head(4, 6, 0, 4));
  w.at(head(4, 6, 0, 5));
  w.at(head(0, 2));
  EftScript* s = start(0);
  for (int i = 0; i < 7; ++i) {
    frame(s);
    result_put(static_cast<uint32_t>(s->threads[0]->r[4]) | static_cast<uint32_t>(s->threads[0]->r[5]) << 8 |
               static_cast<uint32_t>(s->threads[0]->r[kEftRepeatCount]) << 16);
  }
  finish(s);
}

// A jump out of the body ends the block at once.
void report_repeat_jump() {
  Words w;
  w.at(head(0, 6, kImm));
  w.at(3);
  w.at(kImm);
  w.at(2);
  w.at(2);
  w.at(head(4, 6, 0, 4));
  w.at(head(0, 12));
  w.label(9);
  w.at(head(4, 6, 0, 6));
  w.at(head(4, 6, 0, 5));
  w.at(head(0, 2));
  EftScript* s = start(0);
  for (int i = 0; i < 3; ++i) frame(s);
  const int32_t* r = s->threads[0]->r;
  result_put(static_cast<uint32_t>(r[4]) | static_cast<uint32_t>(r[5]) << 8 | static_cast<uint32_t>(r[6]) << 16);
  result_put(static_cast<uint32_t>(r[kEftRepeatStart]) | static_cast<uint32_t>(r[kEftRepeatCount]));
  finish(s);
}

void report_counters() {
  report_run_counter(10);
  report_run_counter(0xFFFFFFFFu);
  result_put(kMark);
  report_repeat(3, 2);
  report_repeat(3, 0);
  report_repeat_jump();
  result_put(kMark);
}

// Each program faults at its first instruction, which would otherwise let the next one count
// r4: the fault stops the instance at once, and its frame message after frees it.
void report_faults() {
  struct FaultProgram {
    uint32_t words[4];
    int32_t integers;
  };
  const FaultProgram programs[] = {
      {{head(4, 6, 0, 33), head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(4, 6, 0, 43), head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(4, 6, 0, 50), head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(0, 12), 6, head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(0, 9), head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(13, 0), head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(4, 6, 0, 48), 0, head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(4, 6, 0, 48), 2, head(4, 6, 0, 4), head(0, 2)}, 2},
      {{head(1, 10, 0, 3), 0, head(4, 6, 0, 4), head(0, 2)}, 0},
      {{head(0, 12), 0xFFFFFFFCu}, 0},
      {{head(0, 6, kImm), 0, kImm, 1}, 0},
  };
  for (const FaultProgram& f : programs) {
    memcpy(program, f.words, sizeof f.words);
    EftScript* s = EftScriptStart(0, 0, f.integers, kList);
    s->program_base = reinterpret_cast<uint8_t*>(program);
    s->threads[0]->r[kEftPc] = Words{}.address(0);
    frame(s);
    result_put((s->flags & kEftFaulted) != 0);
    result_put(static_cast<uint32_t>(s->state));
    result_put(static_cast<uint32_t>(s->threads[0]->r[4]));
    frame(s);
    result_put(static_cast<uint32_t>(TaskIsLive(s)));
  }
  result_put(kMark);
}

// Opcode 12's pool: sub-code 30 takes, 31 gives back only a matrix taken and not yet back.
void report_matrix_pool() {
  ItemPool* pool = GameEffects.pools[kEftPoolScriptMatrices];
  EftScript* s = start(0);
  int32_t* r = s->threads[0]->r;
  auto run = [s](uint32_t sub, uint32_t reg) {
    program[0] = head(12, sub, 0, reg);
    EftRunOp(s, s->threads[0], program);
  };
  result_put(free_items(pool));
  run(30, 3);
  const SdkMat4* taken = reinterpret_cast<const SdkMat4*>(static_cast<uintptr_t>(r[3]));
  result_put(free_items(pool));
  result_put(taken != nullptr && taken->rows[0].x == 1.0f && taken->rows[3].w == 1.0f && taken->rows[0].y == 0.0f);
  run(31, 3);
  result_put(free_items(pool));
  run(31, 3);  // twice
  result_put(free_items(pool));
  run(30, 3);
  r[4] = 0;
  run(31, 4);  // null
  r[4] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&GameEftScriptShared.matrices[0]));
  run(31, 4);  // not of the pool
  r[4] = r[3] + 4;
  run(31, 4);  // inside an item
  result_put(free_items(pool));
  run(31, 3);
  for (int i = 0; i < 120; ++i) run(30, 5 + (i & 1));
  result_put(free_items(pool));
  run(30, 3);
  result_put(static_cast<uint32_t>(r[3]));
  result_put((s->flags & kEftFaulted) != 0);
  finish(s);
  // Given back by hand: every matrix of the pool taken above, in address order.
  const uint64_t stride = ItemPoolStride(pool->item_size);
  for (uint32_t i = 0; i < pool->count; ++i) ItemPoolPut(pool, pool->first + i * stride + 4);
  result_put(free_items(pool));
  result_put(kMark);
}

FIXED_ADDRESS float anim_values[16];
FIXED_ADDRESS SdkMat4 anim_matrix;
FIXED_ADDRESS uint32_t anim_word;
FIXED_ADDRESS uint8_t anim_byte[4];

// An instance that stays, with the animator linked to it; the value at `watched` after each
// of `frames` frames, then the animators left.
void run_animator(EftAnimator* a, const void* watched, int frames) {
  EftScript* s = start(0);
  program[0] = head(0, 2);
  EftAnimLink(&s->animators, a);
  for (int i = 0; i < frames; ++i) {
    frame(s);
    uint32_t word;
    memcpy(&word, watched, 4);
    result_put(word);
  }
  result_put(static_cast<uint32_t>(EftAnimCount(&s->animators)));
  finish(s);
}

void report_animator_kinds() {
  memset(anim_values, 0, sizeof anim_values);
  EftAnimator* a = EftAnimNew(kAnimFloat, 10);  // 0 to 1 in ten frames
  a->scalar = {0.1f, &anim_values[0]};
  run_animator(a, &anim_values[0], 11);
  a = EftAnimNew(kAnimFloat, 3);  // wraps into [-1, 1]
  a->flags = kAnimWrap;
  anim_values[0] = 0.5f;
  a->scalar = {0.4f, &anim_values[0]};
  run_animator(a, &anim_values[0], 3);
  a = EftAnimNew(kAnimVector, 2);
  memset(anim_values, 0, sizeof anim_values);
  a->vector = {{1, 2, 3, 4}, anim_values};
  run_animator(a, &anim_values[3], 2);
  a = EftAnimNew(kAnimAccel, 4);
  anim_values[0] = 0;
  a->accel = {1.0f, -0.25f, &anim_values[0]};
  run_animator(a, &anim_values[0], 4);
  a = EftAnimNew(kAnimAccelVectorGoal, 3);  // snaps to its goal on the last frame
  a->flags = kAnimSnap;
  memset(anim_values, 0, sizeof anim_values);
  a->accel_vector = {{1, 0, 0}, {0.5f, 0, 0}, {9, 8, 7}, reinterpret_cast<SdkVec3*>(anim_values)};
  run_animator(a, &anim_values[0], 3);
  a = EftAnimNew(kAnimColour, 2);
  a->colour = {{10, 20, 30, 255}, {100, 50, 300.5f, -10}, &anim_word};
  run_animator(a, &anim_word, 2);
  a = EftAnimNew(kAnimByte, 2);
  memset(anim_byte, 0xAA, sizeof anim_byte);
  a->byte = {100.0f, 30.7f, &anim_byte[1]};
  run_animator(a, anim_byte, 2);
  a = EftAnimNew(kAnimRotation, 2);  // a quarter turn about z in two frames of 45 degrees
  sdk_mat4_identity(&anim_matrix);
  a->rotation = {2, 45.0f, 0.0f, &anim_matrix};
  run_animator(a, &anim_matrix.rows[0].x, 2);
  // The curves: exponent 1 and 2 over ten frames, from 2 to 6.
  const float from = 2.0f, to = 6.0f;
  const float exponents[] = {1.0f, 2.0f, 0.5f};
  for (const float exponent : exponents) {
    EftAnimCurveParams p = {0, 10, kCurveStoreFloat, kCurveScalar, &anim_values[0], &from, &to, exponent};
    run_animator(EftAnimCurveNew(&p), &anim_values[0], 10);
  }
  EftAnimCurveParams bytes = {0, 4, kCurveStoreByte, kCurveScalar, &anim_byte[0], &from, &to, 1.0f};
  run_animator(EftAnimCurveNew(&bytes), anim_byte, 4);
  // A blink: values 10 and 20, two frames to B then three to A, twice.
  a = EftAnimNew(kAnimBlink, 2);
  a->blink = {2, 3, 2, 10, 20, 0, 10.0f, 5.0f, &anim_values[0]};
  run_animator(a, &anim_values[0], 9);
  result_put(kMark);
}

// A held instance's animators stand still; the bouncing object; the animator task's end,
// pause and kill rules; the pool running dry.
void report_animator_rules() {
  EftScript* s = start(0);
  program[0] = head(0, 2);
  EftAnimator* a = EftAnimNew(kAnimFloat, 5);
  anim_values[0] = 0;
  a->scalar = {1.0f, &anim_values[0]};
  EftAnimLink(&s->animators, a);
  frame(s);
  GamePause.value = kPauseValuePaused;
  frame(s);
  frame(s);
  GamePause.value = 0;
  frame(s);
  result_put(__builtin_bit_cast(uint32_t, anim_values[0]));
  finish(s);
  // Bounce: from y = 1 falling at 0.5 a frame onto the ground at radius / 2 = 0.25.
  a = EftAnimNew(kAnimBounce, 6);
  sdk_mat4_identity(&anim_matrix);
  anim_matrix.rows[3].y = 1.0f;
  a->bounce = {{0, -0.5f, 0}, 0.5f, -0.1f, 1.0f, 0.5f, &anim_matrix};
  run_animator(a, &anim_matrix.rows[3].y, 6);
  // The task: one frame left ends in that frame after writing.
  a = EftAnimNew(kAnimFloat, 1);
  anim_values[0] = 0;
  a->scalar = {3.0f, &anim_values[0]};
  EftAnimTaskWork* task = EftAnimTaskCreate(kList, a);
  EftAnimTask(task, kTaskStep);
  result_put(__builtin_bit_cast(uint32_t, anim_values[0]));
  result_put(static_cast<uint32_t>(TaskIsLive(task)));
  // Paused: unchanged; kill by owner: alive; kill-all: ended.
  a = EftAnimNew(kAnimFloat, 9);
  anim_values[0] = 0;
  a->scalar = {1.0f, &anim_values[0]};
  task = EftAnimTaskCreate(kList, a);
  GamePause.value = kPauseValuePaused;
  EftAnimTask(task, kTaskStep);
  GamePause.value = 0;
  result_put(__builtin_bit_cast(uint32_t, anim_values[0]));
  memset(&sender, 0, sizeof sender);
  send(0, kKillOwner, &sender);
  result_put(static_cast<uint32_t>(TaskIsLive(task)));
  send(0, kKillAll, nullptr);
  result_put(static_cast<uint32_t>(TaskIsLive(task)));
  // The pool: 300 animators, then none; opcode 18 sub-code 80 gives an instance's back, 60
  // one of them, and opcode 1 sub-code 3 counts them.
  s = start(0);
  int made = 0;
  while (EftAnimator* b = EftAnimNew(kAnimFloat, 100)) {
    b->scalar = {0.0f, &anim_values[1]};
    EftAnimLink(&s->animators, b);
    ++made;
  }
  result_put(static_cast<uint32_t>(made));
  int32_t* r = s->threads[0]->r;
  r[3] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(s->animators.next->owner));
  r[4] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&anim_values[0]));  // not an animator
  const uint32_t ops[][1] = {{head(18, 60, 0, 3)}, {head(18, 60, 0, 4)}, {head(1, 3)}, {head(18, 80)}, {head(1, 3)}};
  for (const auto& word : ops) {
    program[0] = word[0];
    EftRunOp(s, s->threads[0], program);
    if ((word[0] & 0xFFFF) == head(1, 3)) result_put(static_cast<uint32_t>(r[kEftResult2]));
  }
  result_put((s->flags & kEftFaulted) != 0);
  EftAnimator* again = EftAnimNew(kAnimFloat, 1);
  result_put(again != nullptr);
  EftAnimLink(&s->animators, again);
  finish(s);
  result_put(kMark);
}

void report_registry() {
  result_put(static_cast<uint32_t>(EftHandleAdd(7, 70, 0)));
  result_put(static_cast<uint32_t>(EftHandleAdd(7, 71, 0)));
  result_put(static_cast<uint32_t>(EftHandleAdd(7, 72, 2)));
  for (uint32_t k = 8; k < 20; ++k) result_put(static_cast<uint32_t>(EftHandleAdd(k, k * 10, 0)));
  result_put(EftHandleFind(7, 0));
  result_put(EftHandleFind(7, 2));
  result_put(EftHandleFind(7, 1));
  result_put(EftHandleFind(18, 0));
  result_put(static_cast<uint32_t>(EftHandleRemove(7, 0)));
  result_put(static_cast<uint32_t>(EftHandleRemove(7, 0)));
  result_put(EftHandleFind(7, 0));
  result_put(static_cast<uint32_t>(EftHandleAdd(30, 300, 0)));
  result_put(EftHandleFind(30, 0));
  result_put(static_cast<uint32_t>(EftHandleAdd(1, 1, 3)));
  EftHandlesClear();
  result_put(EftHandleFind(30, 0));
  result_put(kMark);
}

}  // namespace

void report_machine() {
  const uint32_t threads = free_threads(), instances = free_instances(), blocks = HeapUsedBlocks(&MainHeap);
  report_starts();
  report_waits();
  report_holds();
  report_end_rules();
  report_layers();
  report_signals();
  report_counters();
  report_faults();
  report_matrix_pool();
  report_animator_kinds();
  report_animator_rules();
  report_registry();
  report_bindings();
  report_keyframes();
  report_pose_rows();
  result_put(free_threads() == threads);
  result_put(free_instances() == instances);
  result_put(HeapUsedBlocks(&MainHeap) == blocks);
  result_put(TaskCount());
}

}  // namespace script_test
