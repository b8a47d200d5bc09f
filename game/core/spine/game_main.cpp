/*
 * Brings the game up and then moves it between its top-level states. GameMain creates the Main
 * thread and waits for it to end. That thread runs a fixed start-up sequence, in which later steps
 * build on the work block, heap and priority set by earlier ones, and then loops on
 * GameSysWork.main_state. The word selects the main loop, the install flow or the end, and the
 * code run from there chooses what follows by changing it.
 */
#include "core/spine/game_main.h"

#include "battle/battle_flow.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/spine/game_records.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/platform/pad_input.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/input_log.h"
#include "gamedata/gd_tables.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "core/spine/install_flow.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "render3d/model/model_instance.h"
#include "render3d/shadow/shadow.h"
#include "script/seq_vm.h"
#include "sdk/fatal.h"
#include "sdk/heap_hooks.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sound/sound_manager.h"
#include "text/code_tables.h"

namespace {

constexpr int kMainThreadPriority = 17;
constexpr int kMainThreadRunningPriority = 40;
constexpr int kMainThreadStackSize = 0x40000;
constexpr SceUInt kMainThreadAttributes = 0x4000;  // the thread may use the vector unit
constexpr SceUID kThisThread = 0;
constexpr uint32_t kMainHeapRequest = 17200 * 1024;
// The five trap enable bits, 7 to 11, of the floating-point control register.
constexpr uint32_t kFpuTrapEnables = 0x1F << 7;
constexpr int kSoundModeWord = 7;
constexpr uint32_t kResourceEntries = 700;
constexpr uint32_t kTextureSlots = 400;

// What the Main thread receives: GameMain's own arguments.
struct MainArguments {
  SceSize argc;
  void* argv;
};
static_assert(sizeof(MainArguments) == 8);

void* allocate_main(size_t size) { return HeapAlloc(&MainHeap, static_cast<uint32_t>(size)); }
void release_main(void* block) { HeapFree(&MainHeap, block); }

// Keep the system's language and button settings' reading, then ask for language 0 and
// button 0 when it worked.
void set_language() {
  int language = 0;
  int button = 0;
  if (sceImposeGetLanguageMode(&language, &button) >= 0) sceImposeSetLanguageMode(0, 0);
}

// No floating-point operation traps.
void clear_fpu_traps() {
  uint32_t control;
  __asm__ volatile("cfc1 %0, $31" : "=r"(control));
  control &= ~kFpuTrapEnables;
  __asm__ volatile("ctc1 %0, $31" : : "r"(control));
}

}  // namespace

extern "C" {

int GameMain(SceSize argc, void* argv) {
  MainArguments arguments{argc, argv};
  SceUID thread = sceKernelCreateThread("Main", MainThread, kMainThreadPriority,
                                        kMainThreadStackSize, kMainThreadAttributes, nullptr);
  if (thread <= 0) return 0;
  // The kernel copies the argument block to the new thread's stack, so the local variable is
  // enough.
  sceKernelStartThread(thread, sizeof arguments, &arguments);
  sceKernelWaitThreadEnd(thread, nullptr);
  return 0;
}

int MainThread(SceSize, void*) {
  GameStartUp();
  GameStateLoop();
  return 0;
}

void GameStartUp(void) {
  ExitThreadStart();
  set_language();
  clear_fpu_traps();
  // Helper threads take their creator's priority minus one: the exit thread, started at 17, gets
  // 16, while the power thread, started after this line, gets 39. Moving either call changes its
  // urgency.
  sceKernelChangeThreadPriority(kThisThread, kMainThreadRunningPriority);
  SysGuInit(kSysGuStartColour);
  PadInit();
  // Must come before PowerStart, whose flags and battery level lie in the block cleared here.
  GameClearWork();
  GdTablesInit();
  SysMemInit(kMainHeapRequest);
  // The hooks allocate from MainHeap, so SysMemInit has to come first.
  sdk_set_heap(allocate_main, release_main);
  PowerStart();
  MathInitTables();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  NodeInit();
  ResInit(kResourceEntries);
  GameBoot(0);
  MdlSystemInit();
  SaveInit();
  GameStateInit(&GameState);
  OptionsInit(&GameOptions);
  GameApplyOptions(&GameOptions, 0);
  SaveCommitStamp();
  SaveDialogInit();
  GameStateOptionsInit();
  PlayerEntriesInit();
  ChrInputLogClear(1);
  BtlFlowStart();
  SysRenderInit(0);
  TexSlotInit(kTextureSlots);
  ShadowInit(kShadowPoolMax);
  SndSetModeWord(kSoundModeWord);
  // Until this flag is set, SysVblankPace waits for a single blank per frame, whatever the pacing
  // mode.
  GameSysWork.sys_flags |= kSysFlagPacedFrames;
  GameSysWork.main_state = kMainStateLoopA;
  GameState.words[0] = 0;
  // May run several SysFrameEnd steps, which update the save dialog, so it stays after
  // SaveDialogInit.
  SysSetClock(0);
  GameSysWork.startup_word = 0;
}

void GameStateLoop(void) {
  for (;;) {
    // Read afresh on each pass: a main loop that returns with the state unchanged is simply
    // started again.
    const int32_t state = GameSysWork.main_state;
    if (state == kMainStateEnd) {
      AttachNamesFree();
      CodeFreeTables();
      return;
    }
    if (state == kMainStateLoopA || state == kMainStateLoopB || state == kMainStateLoopC) {
      GameSysWork.loop_run_word = 0;
      GameMainLoop(0);
    } else if (state == kMainStateInstall) {
      InstallFlow();
    } else {
      // As built it would poll the value for ever without time passing.
      sdk_fatal_message("MainState %d has no action", static_cast<int>(state));
    }
  }
}

// The five words before and at SysFlags lie inside the work block and are cleared with it;
// the draw-enable word starts with particles drawn and node strands allowed.
void GameClearWork(void) {
  memset(&GameSysWork, 0, sizeof GameSysWork);
  // Set after the block is cleared, since the word lies inside it.
  GameSysWork.draw_enable = kDrawEnableStart;
  memset(&GameOptions, 0, sizeof GameOptions);
  memset(&GameSysFlags, 0, sizeof GameSysFlags);
}

void GameClearLoopFlag(void) { GameSysWork.sys_flags &= ~uint32_t{kSysFlagInLoop}; }

void GameFrameHook(void) {}

void GameNullHook(int) {}

}  // extern "C"
