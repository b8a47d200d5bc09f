// The game's spine on the booted kernel, one case a run (spine_case, set by the test): the
// state loop with stand-in tasks, the main heap's start-up against a crowded partition, and
// the fatal stops.
#include "battle/battle_state.h"
#include "core/spine/game_main.h"
#include "core/spine/game_records.h"
#include "core/base/heap.h"
#include "core/base/node_pool.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_tables.h"
#include "fighters/fighter_input.h"
#include "render3d/view/battle_camera.h"
#include "guest_test.h"
#include "sdk/system.h"
#include "sdk/system_memory.h"
#include "sdk/thread.h"

enum SpineCase : unsigned {
  kStateLoop = 1,
  kHeapSettles,
  kNoMemory,
  kStateWithoutAction,
  kTaskListOutside,
  kNodeCycle,
  kPresetOutside,
  kHeapCorrupted,
  kCameraDraw,
  kTeamHeadsWithoutMemory
};

extern "C" {
unsigned spine_case;
}

namespace {

constexpr uint32_t kMainHeapRequest = 17200 * 1024;

// What every logging task writes: its id, the message and the options frame counter.
void log_message(uint32_t id, uint32_t message) {
  result_put(id);
  result_put(message);
  result_put(GameOptions.frame_counter);
}

int logger(void* work, uint32_t message) {
  log_message(*static_cast<uint32_t*>(work), message);
  return 0;
}

int power_thread(SceSize, void*) {
  GameSysWork.power_flags = 0x20;
  sceKernelDelayThreadCB(50000);
  GameSysWork.power_flags = 0;
  return 0;
}

// The stand-in of "cmn/0000": ends run 1 on its third step through the battle-phase task,
// run 2 on its second with MainState 11; on its first step of run 2 it suspends the game for
// a while from another thread.
struct StandIn {
  uint32_t state;
  uint32_t steps;
  uint32_t run;
  uint32_t time;
};

int stand_in(void* work, uint32_t message) {
  StandIn& task = *static_cast<StandIn*>(work);
  log_message(1, message);
  if (message != kTaskStep) return 0;
  // It stands in for "cmn/0000", which the disc's placeholder bytes cannot start: the loop's
  // end tells it to end through the common script's work pointer.
  GameBootWords.common_work = &task.state;
  if (task.state == kTaskEnding) {
    result_put(0xE1D0000u);
    task = {kTaskStarting, 0, task.run + 1, 0};
    return 0;
  }
  task.state = kTaskRunning;
  ++task.steps;
  if (task.run == 0 && task.steps == 3) {
    GameBattle.flow_phase = kFlowPhaseLeavingNetPlay;
    GameSysWork.main_state = 6;
    TaskBroadcast(kTaskBattlePhase);
  } else if (task.run == 1 && task.steps == 1) {
    task.time = sceKernelGetSystemTimeLow();
    const SceUID thread = sceKernelCreateThread("power", power_thread, 20, 0x1000, 0, nullptr);
    sceKernelStartThread(thread, 0, nullptr);
  } else if (task.run == 1 && task.steps == 2) {
    const uint32_t waited = sceKernelGetSystemTimeLow() - task.time;
    result_put(waited >= 50000 && waited < 100000);
    GameSysWork.main_state = kMainStateEnd;
    GameSysWork.main_loop_word = -1;
  }
  return 0;
}

void put_heap_state() {
  result_put(TaskCount());
  result_put(HeapUsedBlocks(&MainHeap));
  result_put(HeapLargestFree(&MainHeap));
}

void state_loop() {
  GameStartUp();
  result_put(static_cast<uint32_t>(GameSysWork.main_state));
  result_put(GameSysWork.sys_flags);
  auto* common = static_cast<StandIn*>(TaskCreate(0, stand_in, sizeof(StandIn)));
  *common = {kTaskStarting, 0, 0, 0};
  GameBootWords.common_work = &common->state;
  static const uint32_t ids[] = {18, 22};
  for (uint32_t id : ids) *static_cast<uint32_t*>(TaskCreate(static_cast<int>(id), logger, 4)) = id;
  put_heap_state();
  result_put(0xF0000001u);
  result_put(static_cast<uint32_t>(GameMainLoop(0)));
  put_heap_state();
  result_put(GameOptions.volumes[0]);
  OptionsKeepWord = kOptionsKeepMark;
  GameOptions.volumes[0] = 55;
  GameSysWork.main_state = kMainStateLoopA;
  result_put(0xF0000002u);
  GameStateLoop();
  put_heap_state();
  result_put(GameOptions.volumes[0]);
  result_put(static_cast<uint32_t>(GameSysWork.main_state));
}

// The largest block the partition gives now, in steps of 256.
uint32_t largest_block() {
  uint32_t low = 0;
  uint32_t high = 32u << 20;
  while (high - low > 256) {
    const uint32_t middle = (low + high) / 2 / 256 * 256;
    const SceUID block =
        sceKernelAllocPartitionMemory(kPartitionUser, "probe", kBlockLow, middle, nullptr);
    if (block >= 0) {
      sceKernelFreePartitionMemory(block);
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

SceUID take(uint32_t bytes) {
  return sceKernelAllocPartitionMemory(kPartitionUser, "taken", kBlockLow, bytes, nullptr);
}

// A hole of 600 KiB low, one of 3,000,064 bytes above it, nothing else: the main heap
// settles in the larger, the system heap's pool in the smaller.
void heap_settles() {
  const SceUID small = take(600 * 1024);
  take(256);
  const SceUID large = take(3000064);
  take(largest_block());
  result_put(largest_block());
  sceKernelFreePartitionMemory(small);
  sceKernelFreePartitionMemory(large);
  SysMemInit(kMainHeapRequest);
  result_put(HeapTotal(&MainHeap));
  result_put(HeapTotal(&SysHeap));
  result_put(GameSysWork.sys_pool > 0);
}

void no_memory() {
  for (uint32_t bytes = largest_block(); bytes != 0; bytes = largest_block()) take(bytes);
  result_put(0xF0000003u);
  SysMemInit(kMainHeapRequest);
}

alignas(64) uint8_t area[4096];

// A frame drawn through a camera that owns the scene, then one through a camera that does
// not: loggers on the draw passes' lists show which messages went where.
void camera_draw() {
  GameStartUp();
  static const uint32_t ids[] = {6, 10, 11, 13, 17, 18, 19, 21};
  for (uint32_t id : ids) *static_cast<uint32_t*>(TaskCreate(static_cast<int>(id), logger, 4)) = id;
  static BattleCamera cam;
  CamCreate(&cam);
  cam.flags |= kCamOwnsScene;
  cam.word_528 = 0x1234;
  GameBattle.camera = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&cam));
  for (int run = 0; run < 2; ++run) {
    if (run == 1) cam.flags &= ~kCamOwnsScene;
    GameSysWork.task_message = {7, 7};
    result_put(0xF0000004u);
    GameMainFrame();
    result_put(GameSysWork.task_message.code);
    result_put(GameSysWork.task_message.value);
  }
}

}  // namespace

extern "C" void test_main(void) {
  switch (spine_case) {
    case kStateLoop:
      state_loop();
      break;
    case kHeapSettles:
      heap_settles();
      break;
    case kNoMemory:
      no_memory();
      break;
    case kStateWithoutAction:
      GameSysWork.main_state = 6;
      GameStateLoop();
      break;
    case kTaskListOutside:
      HeapInit(&MainHeap, area, sizeof area);
      TaskInit();
      TaskCreate(30, logger, 4);
      break;
    case kNodeCycle: {
      NodeInit();
      Node* first = NodeNew();
      Node* second = NodeAppend(first);
      second->next = first;
      NodeLast(first);
      break;
    }
    case kPresetOutside:
      ChrLoadButtonPreset(0, kButtonPresets);
      break;
    case kHeapCorrupted: {
      HeapInit(&MainHeap, area, sizeof area);
      static_cast<uint32_t*>(HeapAlloc(&MainHeap, 32))[-1] = 2;
      HeapFreeBlocks(&MainHeap);
      break;
    }
    case kCameraDraw:
      camera_draw();
      break;
    case kTeamHeadsWithoutMemory:
      HeapInit(&MainHeap, area, sizeof area);
      ChrTablesInit();
      break;
    default:
      break;
  }
  result_put(0xF00000FFu);
  // The start-up's exit and power threads sleep for ever: leave as the game does.
  if (spine_case == kStateLoop) sceKernelExitGame();
}
