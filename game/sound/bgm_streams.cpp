// The stream table: the records, the "bgm play thread", stream 0's two buffers and the four wait
// flags that the sound player's start creates and its stop deletes, and the queries and stops
// over them.
#include "sound/bgm_streams.h"

#include "core/base/heap.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/sound_player.h"

BgmStream BgmStreams[kBgmStreams];
BgmStreamWords BgmStreamSide;

namespace {

constexpr int kThreadPriority = 16;
constexpr SceSize kThreadStack = 0x10000;
constexpr int32_t kChannels[kBgmStreams] = {0, 1, 2, 2};
constexpr const char* kWaitFlagNames[kBgmStreams] = {"waitFlag0", "waitFlag1", "waitFlag2", "waitFlag3"};
constexpr uint32_t kNoThread = 0x80020198;
constexpr float kFadeNowSeconds = 0.0001f;

bool named(int n) { return n >= 0 && n < kBgmStreams; }

// The stream-0 player would run here; this system never starts it, so it plays nothing.
int BgmPlayThread(SceSize, void*) { return 0; }

void stop_music() {
  BgmStream& s = BgmStreams[0];
  if (BgmIsStreamActive(0) == 0) return;
  sceKernelSetEventFlag(s.event_flag, kBgmStreamActive);
  sceKernelWaitThreadEnd(s.thread, nullptr);
  sceKernelDeleteEventFlag(s.event_flag);
  s.event_flag = 0;
  BgmStreamSide.decode_position[0] = 0;
  if (SndPlayerIsRunning() == 0) SndPlayerResume();
}

// Stream 0's buffers live while the sound player runs: taken from the top of the main heap
// (64-byte aligned) at its start and given back at its stop, so that they do not sit in the
// game's image and take the memory the boot's threads need. A buffer the heap cannot give
// stays null with a size of 0.
void take_buffer(void*& buffer, uint32_t& size, uint32_t bytes) {
  buffer = HeapAllocTop(&MainHeap, bytes);
  size = buffer != nullptr ? bytes : 0;
}

void give_back_buffer(void*& buffer, uint32_t& size) {
  if (buffer != nullptr) HeapFree(&MainHeap, buffer);
  buffer = nullptr;
  size = 0;
}

void give_back_buffers() {
  BgmStream& s = BgmStreams[0];
  give_back_buffer(s.buffer, s.buffer_bytes);
  give_back_buffer(s.second, s.second_bytes);
}

}  // namespace

extern "C" {

void BgmStart(void) {
  give_back_buffers();
  memset(BgmStreams, 0, sizeof BgmStreams);
  BgmStreams[0].thread =
      sceKernelCreateThread("bgm play thread", BgmPlayThread, kThreadPriority, kThreadStack, 0, nullptr);
  take_buffer(BgmStreams[0].buffer, BgmStreams[0].buffer_bytes, kBgmReadBytes);
  take_buffer(BgmStreams[0].second, BgmStreams[0].second_bytes, kBgmSecondBytes);
  for (int n = 0; n < kBgmStreams; ++n) {
    BgmStreams[n].channel = kChannels[n];
    BgmStreamSide.wait_flags[n] = sceKernelCreateEventFlag(kWaitFlagNames[n], EVF_MULTIPLE_WAITERS, 0, nullptr);
  }
}

void BgmTerm(void) {
  BgmStream& s = BgmStreams[0];
  if (s.thread > 0) {
    sceKernelTerminateThread(s.thread);
    sceKernelDeleteThread(s.thread);
    s.thread = 0;
  }
  for (SceUID& flag : BgmStreamSide.wait_flags) {
    if (flag > 0) sceKernelDeleteEventFlag(flag);
    flag = 0;
  }
  give_back_buffers();
  SndPlayerSetStopped();
}

int BgmIsStreamActive(int n) {
  if (!named(n)) return 0;
  const BgmStream& s = BgmStreams[n];
  if (s.event_flag == 0 || static_cast<uint32_t>(sceKernelGetThreadExitStatus(s.thread)) == kNoThread) return 0;
  SceUInt bits = 0;
  return sceKernelPollEventFlag(s.event_flag, kBgmWaitBit, EVF_WAIT_OR, &bits) == 0 ? 1 : 0;
}

// Voice streams are never given a read buffer and never start on their channel (the start is
// refused), so their stop has nothing to free or halt.
void BgmStopStream(int n) {
  if (!named(n)) return;
  if (n == 0) {
    stop_music();
  } else {
    BgmStreamSide.status[n] = 0;
  }
  BgmStream& s = BgmStreams[n];
  s.status &= ~static_cast<uint32_t>(kBgmStreamActive);
  memset(&s.fade, 0, sizeof s.fade);
  s.track = -1;
}

int BgmStreamPlay(int n) {
  if (!named(n)) return 0;
  const int channel = BgmStreams[n].channel;
  sceWaveAudioSetVolume(channel, BgmStreamSide.volume[n], BgmStreamSide.volume[n]);
  if (sceWaveAudioStart(channel) < 0) return 0;
  BgmStreamSide.status[n] = kBgmStreamPlaying;
  return 1;
}

int BgmStreamIsPlaying(int n) {
  return named(n) && (BgmStreamSide.status[n] & kBgmStreamPlaying) != 0 ? 1 : 0;
}

int BgmStreamFlag2(int n) { return named(n) && (BgmStreamSide.status[n] & kBgmStreamFlag2) != 0 ? 1 : 0; }

int BgmStreamLoops(int n) { return named(n) ? BgmStreamSide.loops[n] : 0; }

void BgmStreamSignal(int n) {
  if (named(n)) sceKernelSetEventFlag(BgmStreamSide.wait_flags[n], kBgmWaitBit);
}

BgmStream* BgmStreamRecord(int n) { return named(n) ? &BgmStreams[n] : nullptr; }

void BgmStreamFade(int n, float target, float seconds) {
  if (!named(n)) return;
  BgmFade& fade = BgmStreams[n].fade;
  fade.pending = 1;
  fade.start_volume = fade.volume;
  fade.seconds = seconds;
  fade.elapsed = 0.0f;
  fade.target = target;
}

int BgmStreamFadePending(int n) {
  if (!named(n)) return 0;
  const BgmStream& s = BgmStreams[n];
  return (s.status & kBgmStreamActive) != 0 && s.fade.pending != 0 && s.fade.seconds < kFadeNowSeconds ? 1 : 0;
}

void BgmSetWaitBit(int n) {
  if (n == 0 && BgmStreams[0].event_flag != 0) sceKernelSetEventFlag(BgmStreams[0].event_flag, kBgmWaitBit);
}

void BgmClearWaitBit(int n) {
  if (n == 0 && BgmStreams[0].event_flag != 0) sceKernelClearEventFlag(BgmStreams[0].event_flag, ~static_cast<SceUInt>(kBgmWaitBit));
}

void BgmStopOnExit(void) {
  if (BgmIsStreamActive(0) != 0) sceKernelSetEventFlag(BgmStreams[0].event_flag, kBgmStreamActive);
}

}  // extern "C"
