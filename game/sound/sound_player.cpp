/*
 * Runs the SDK sound player and the thread that feeds its output to the wave channel. The thread
 * renders into one of two buffers under a semaphore, then writes it with a blocking call that
 * paces the loop. `running` is the loop's condition: start and resume set it before starting the
 * thread, and stopping clears it. Starting also brings up the music streams, empties the request
 * queue and, outside certain scenes, resets the levels.
 */
#include "sound/sound_player.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "sdk/sndp.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/bgm_streams.h"
#include "sound/snd_pending_ids.h"
#include "sound/sound_manager.h"

// The -1 in thread and semaphore means not created; SndPlayerStop tests both and puts -1 back, so
// a second stop skips those parts.
SndPlayer GameSndPlayer = {0, 0, -1, -1, {}};

namespace {

constexpr int kVoices = 32;
constexpr int kThreadPriority = 16;
constexpr SceSize kThreadStack = 4096;
constexpr SceSize kRestartArgumentSize = 0x50;
constexpr uint32_t kPowerBusyBits = 0x1e1;
constexpr SceUInt kPowerWait = 16000;
constexpr SceUInt kDrainStep = 1000;
constexpr int kFullVolume = 0x8000;
constexpr int kKeepLevelScenes[] = {2, 18};
constexpr int kLevelKinds[] = {5, 0, 1, 2, 3};
constexpr int kVolumeSettings = 3;
constexpr int kDefaultVolume = 100;

bool keeps_levels() {
  for (int scene : kKeepLevelScenes) {
    if (GameBattle.scene_code == scene) return true;
  }
  return false;
}

void reset_levels() {
  // Kind 4 is left out because SndSetMixLevel ignores it.
  for (int kind : kLevelKinds) SndSetMixLevel(1.0f, kind);
  for (int kind = 0; kind < kVolumeSettings; ++kind) SndSetVolumeSetting(kind, kDefaultVolume);
}

}  // namespace

extern "C" {

int SndPlayerThread(SceSize, void*) {
  SndPlayer& p = GameSndPlayer;
  int index = 0;
  while (p.running == 1) {
    while ((GameSysWork.power_flags & kPowerBusyBits) != 0) sceKernelDelayThreadCB(kPowerWait);
    sceKernelWaitSemaCB(p.sema, 1, nullptr);
    sceSndpRender(p.buffers[index]);
    // Released before the blocking write, so the semaphore is held only while rendering.
    sceKernelSignalSema(p.sema, 1);
    sceWaveAudioWriteBlocking(kSndOutputChannel, kFullVolume, kFullVolume, p.buffers[index]);
    // The next block goes into the other buffer, leaving the one just written untouched meanwhile.
    index = 1 - index;
  }
  while (sceWaveAudioGetRestLength(kSndOutputChannel) > 0) sceKernelDelayThread(kDrainStep);
  // Reached only when the channel has no samples left, so a wait for the thread's end also waits
  // out the sound.
  return 0;
}

void SndPlayerStart(void) {
  SndPlayer& p = GameSndPlayer;
  p.sound_on = 1;
  sceWaveInit();
  sceWaveAudioSetSample(kSndOutputChannel, kSndRenderSamples);
  sceSndpStart(kVoices, kSndRenderSamples);
  p.sema = sceKernelCreateSema("SNDP_PLAYSEMA", 0, 1, 1, nullptr);
  p.thread = sceKernelCreateThread("sndp thread", SndPlayerThread, kThreadPriority, kThreadStack, 0, nullptr);
  // Set before the thread starts; with 0 here it could leave its loop at once.
  p.running = 1;
  sceKernelStartThread(p.thread, 0, nullptr);
  BgmStart();
  SndReqClearAll();
  SndPendingIds[0] = {0, 0};
  if (!keeps_levels()) reset_levels();
}

// The "sndp thread" is ended before the player and the semaphore: it may still be rendering
// into the player or waiting on the semaphore, so neither goes away under it.
void SndPlayerStop(void) {
  SndPlayer& p = GameSndPlayer;
  for (int n = 0; n < kBgmStreams; ++n) BgmStopStream(n);
  BgmTerm();
  if (p.thread >= 0) {
    p.running = 0;
    sceKernelWaitThreadEnd(p.thread, nullptr);
    sceKernelDeleteThread(p.thread);
    p.thread = -1;
  }
  SndReqClearAll();
  sceWaveExit();
  sceSndpStop();
  if (p.sema >= 0) {
    // Taking the semaphore first makes sure nobody holds it when it is deleted.
    sceKernelWaitSema(p.sema, 1, nullptr);
    sceKernelDeleteSema(p.sema);
    p.sema = -1;
  }
}

void SndPlayerResume(void) {
  SndPlayer& p = GameSndPlayer;
  if (BgmIsStreamActive(0) == 0) sceWaveAudioSetSample(kSndOutputChannel, kSndRenderSamples);
  p.running = 1;
  // A start fails while the thread has not ended from its last run; it is then terminated and
  // started afresh.
  if (sceKernelStartThread(p.thread, 0, nullptr) < 0) {
    sceKernelTerminateThread(p.thread);
    sceKernelStartThread(p.thread, kRestartArgumentSize, nullptr);
  }
}

// Only lowers the flag and does not wait: the thread finishes its current pass and drains the
// channel first.
void SndPlayerSetStopped(void) { GameSndPlayer.running = 0; }

int SndPlayerIsRunning(void) { return GameSndPlayer.running != 0 ? 1 : 0; }

}  // extern "C"
