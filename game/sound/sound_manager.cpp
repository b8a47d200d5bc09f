#include "sound/sound_manager.h"

#include "core/spine/game_records.h"
#include "sdk/thread.h"

SoundManager GameSound = {.config = 0,
                          .mix_levels = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                          .se_level = 0,
                          .music_level = 0,
                          .volume_base = 0,
                          .mode_word = 0,
                          .library_running = 0,
                          .previous_clock = 0,
                          .last_step_seconds = 0.0f,
                          .bgm_playing = 0,
                          .bgm_stop_signalled = 0,
                          .bgm_started = -1,
                          .bgm_stops = 0,
                          .bgm_queue = {}};

namespace {

constexpr int kMixLevelFixed = 4;  // the kind without a level of its own

// Music level = base x (value x 96 / 100) / 100 in single precision, rounded up.
void apply_music_volume(int value) {
  const float level = static_cast<float>(GameSound.volume_base) *
                      (static_cast<float>(value) * 96.0f / 100.0f) / 100.0f;
  int whole = static_cast<int>(level);
  if (level > static_cast<float>(whole)) ++whole;
  GameSound.music_level = whole;
}

}  // namespace

extern "C" {

uint32_t SndGetConfig(void) { return GameSound.config; }

void SndSetVolumeSetting(int kind, int value) {
  if (kind < 0 || kind > 2) return;
  GameOptions.volumes[kind] = static_cast<uint32_t>(value);
  if (kind == 0) apply_music_volume(value);
  if (kind == 1) GameSound.se_level = value;
}

int SndGetVolumeSetting(int kind) {
  return kind >= 0 && kind <= 2 ? static_cast<int>(GameOptions.volumes[kind]) : 4;
}

void SndSetMixLevel(float level, int kind) {
  if (kind >= 0 && kind < kMixLevelKinds && kind != kMixLevelFixed)
    GameSound.mix_levels[kind] = level;
}

float SndGetMixLevel(int kind) {
  return kind >= 0 && kind < kMixLevelKinds && kind != kMixLevelFixed ? GameSound.mix_levels[kind]
                                                                      : 1.0f;
}

int SndSetModeWord(int value) {
  GameSound.mode_word = value;
  return value;
}

int SndPlay(int) { return 1; }

void SndFrameTick(void) {
  if (GameSound.library_running == 0) return;
  const uint32_t now = sceKernelGetSystemTimeLow();
  GameSound.last_step_seconds =
      static_cast<float>(now - GameSound.previous_clock) / 1000.0f / 1000.0f;
  GameSound.previous_clock = now;
}

int SndBgmQueueAdd(int delay, int stop, int music) {
  for (BgmRequest& request : GameSound.bgm_queue) {
    if (request.delay != 0) continue;
    request.delay = delay > 0 ? delay : 1;
    request.stop = stop != 0 ? 1 : 0;
    request.music = music;
    return 1;
  }
  return 0;
}

void SndBgmQueueService(void) {
  bool started = false;
  bool stopped = false;
  for (BgmRequest& request : GameSound.bgm_queue) {
    if (request.delay == 0) continue;
    if (request.delay > 1) {
      --request.delay;
      continue;
    }
    // Due: at most one start and one stop a call; the others wait for the next.
    bool& issued = request.stop != 0 ? stopped : started;
    if (issued) continue;
    issued = true;
    request.delay = 0;
    if (request.stop != 0) {
      BgmStopRequest();
      ++GameSound.bgm_stops;
    } else {
      GameSound.bgm_started = request.music;
    }
  }
}

void BgmStopRequest(void) {
  if (GameSound.bgm_playing != 0) GameSound.bgm_stop_signalled = 1;
}

}  // extern "C"
