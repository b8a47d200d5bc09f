#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "battle/shots/shot_pool.h"
#include "core/spine/game_main.h"
#include "core/spine/game_records.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/effect_system.h"
#include "files/file_bank.h"
#include "files/res_cache.h"
#include "network/adhoc_link.h"
#include "network/adhoc_lockstep.h"
#include "network/net_session.h"
#include "network/ptp_transport.h"
#include "fighters/stage_collision.h"
#include "network/save_dialog.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "script/seq_task.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "ui2d/draw2d.h"

GAME_PIN(SYS_WORK) SysWork GameSysWork;
GAME_PIN(BOOT_WORDS) BootWords GameBootWords;

namespace {

constexpr int kPauseModeMainLoop = 2;
constexpr uint32_t kDraw2dBufferBytes = 0x18000;
constexpr uint32_t kDraw2dLayers = 21;
constexpr SceUInt kPowerWaitMicroseconds = 16000;
constexpr int kDrawPass4List = 22;
constexpr int32_t kSceneWithCatchUp = 21;
constexpr int32_t kWirelessMode = 7;
constexpr int kCommonDataList = 6;
constexpr int kFadeList = 29;
constexpr uint32_t kLoopResourceFlags = 0x8100000;

bool power_busy() { return (GameSysWork.power_flags & kPowerFlagsBusy) != 0; }

// Off once the session's timed watch ended a wait: no more frames of this loop are held.
bool hold_for_pads = true;

bool wireless() { return GameBattle.game_mode == kWirelessMode; }

// A one-to-one wireless frame waits, a frame tick at a time, until its lock-step pads are
// agreed; the session's timed watch ends a wait that stalls.
void wait_for_agreed_pads() {
  if (!hold_for_pads || !wireless() || AdhocGetLinkKind() != kAdhocKindOneToOne) return;
  int32_t calls = 0;
  while (AdhocFrameReady(0) < 0) {
    if (!NetWatchLinkTimed(&calls)) {
      hold_for_pads = false;
      return;
    }
    sceDisplayWaitVblankStartCB();
    AdhocPoll();
    AdhocStep();
  }
}

// Scenes in which the user counts as active; scene 12 only in some modes.
bool scene_keeps_power() {
  const BattleState& battle = GameBattle;
  switch (battle.scene_code) {
    case 15:
    case 22:
    case 23:
    case 28:
      return true;
    case 12:
      return battle.game_mode == 1 ||
             (battle.game_mode == 2 && battle.game_sub_mode == 1 && battle.setup_word_4844 != 2) ||
             (battle.game_mode == 3 && GamePlayerEntries.entries[0].control != 0);
    default:
      return false;
  }
}

// A common script's first work word, when the script runs: its task state.
void end_script(uint32_t* work) {
  if (work != nullptr) *work = kTaskEnding;
}

// What "cmn/0000" and "cmn/fade" load while the default flags are set survives the
// end-of-loop releases.
void start_common_scripts() {
  SeqStart("cmn/game_cmn_data", kCommonDataList, 0);
  ResSetDefaultFlags(kLoopResourceFlags);
  GameBootWords.common_work = static_cast<uint32_t*>(SeqStartFront("cmn/0000", 0, 0));
  GameBootWords.fade_work = static_cast<uint32_t*>(SeqStart("cmn/fade", kFadeList, 0));
  if (GameBootWords.fade_work != nullptr) TaskStep(GameBootWords.fade_work);
  ResSetDefaultFlags(0);
}

// The scene draws through the current battle camera, its word +0x210 in the task message
// block; without one only the 2D queue draws.
void draw_scene() {
  BattleCamera* cam = BattleCameraCurrent();
  if (cam == nullptr) {
    Draw2dFlush();
    return;
  }
  GameSysWork.task_message = {static_cast<uint32_t>(cam->word_528), 0};
  if ((cam->flags & kCamOwnsScene) != 0) CamDrawScene(cam);
}

}  // namespace

extern "C" {

void GamePowerTick(void) {
  if (scene_keeps_power()) sceKernelPowerTick(0);
}

void GameWaitPowerIdle(void) {
  do {
    sceKernelDelayThreadCB(kPowerWaitMicroseconds);
  } while (power_busy());
}

int GameMainLoop(int) {
  if (wireless()) SysSetClock(0);
  SysMemCheck(0);
  BtlClearState();
  PauseReset(kPauseModeMainLoop);
  SysLoadBegin();
  FogReset();
  LightInit();
  if (OptionsKeepWord != kOptionsKeepMark) {
    OptionsInit(&GameOptions);
    GameApplyOptions(&GameOptions, 0);
  }
  Draw2dInit(kDraw2dBufferBytes, kDraw2dLayers, 0);
  GameNullHook(0);
  start_common_scripts();
  PadResync();
  GameSysWork.loop_start_word = 0;
  GameSysWork.main_loop_word = 0;
  hold_for_pads = true;

  while (GameSysWork.main_loop_word >= 0) GameMainFrame();

  GameClearLoopFlag();
  ShotResetAll();
  EftSystemTerm();
  // A script that did not start leaves its pointer null: nothing to end then.
  end_script(GameBootWords.common_work);
  end_script(GameBootWords.fade_work);
  TaskRunAll();
  Draw2dTerm();
  StgColTerm();
  PauseClear();
  PadClearLoopFlags();
  ResReleaseByType(kResModel, kResKeep, -1);
  ResReleaseByType(kResTypeBits, kResKeep, -1);
  MdlDestroyAll();
  SysLoadEnd();
  return GameSysWork.main_loop_word;
}

void GameMainFrame(void) {
  if (power_busy()) {
    SaveUpdateDialog();
    sceKernelDelayThreadCB(kPowerWaitMicroseconds);
    return;
  }
  GamePowerTick();
  wait_for_agreed_pads();
  ++GameOptions.frame_counter;
  GameSysWork.logic_steps = (GameSysWork.sys_flags & kSysFlagOneLogicStep) != 0 ? 1 : PadRead();
  if (GameBattle.scene_code == kSceneWithCatchUp) {
    // Logic-only steps before the drawn one.
    while (GameSysWork.logic_steps >= 2) {
      if (power_busy()) GameWaitPowerIdle();
      PadUpdate();
      TaskRunAll();
      Draw2dReset();
      --GameSysWork.logic_steps;
    }
  }
  PadUpdate();
  // The drawn step always runs with no logic steps left.
  GameSysWork.logic_steps = 0;
  GamePadCounters.steps = GamePadCounters.consumed = 0;
  TaskRunAll();
  FdbServiceFrame();
  SysFrameBegin();
  Draw2dFlushBack();
  if (GameBattle.no_draw == 0) draw_scene();
  TaskSendList(kDrawPass4List, kTaskDrawPass4, 0);
  Draw2dFlushFront();
  EftDrawPasses();
  GameFrameHook();
  SysFrameFlush();
  SysFrameEnd();
  Draw2dReset();
  if (wireless() && NetInSession()) NetWatchLink();
}

}  // extern "C"
