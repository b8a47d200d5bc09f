// The game sound manager's settings and per-frame steps: configuration word, volume settings
// (kept in the options record), mix levels, the mode word, the library tick and the queue of
// delayed music requests.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kMixLevelKinds = 6, kBgmQueueEntries = 64 };

// A delayed music request: a start or a stop issued when its delay runs out.
struct BgmRequest {
  int32_t delay;  // frames left; 0 = the entry is free
  uint8_t stop;   // 1 a stop request, 0 a start
  int32_t music;
};

struct SoundManager {
  uint32_t config;
  float mix_levels[kMixLevelKinds];
  int32_t se_level;
  int32_t music_level;
  int32_t volume_base;
  int32_t mode_word;
  uint8_t library_running;
  uint32_t previous_clock;
  float last_step_seconds;
  uint8_t bgm_playing;
  uint8_t bgm_stop_signalled;
  int32_t bgm_started;  // the music of the last start issued, -1 none
  uint32_t bgm_stops;   // stops issued
  BgmRequest bgm_queue[kBgmQueueEntries];
};

extern SoundManager GameSound;

uint32_t SndGetConfig(void);
// Kinds 0-2: music, effects and voice volume in the options record; others do nothing.
void SndSetVolumeSetting(int kind, int value);
int SndGetVolumeSetting(int kind);
// Kinds 0-3 and 5; others do nothing (and read 1.0).
void SndSetMixLevel(float level, int kind);
float SndGetMixLevel(int kind);
int SndSetModeWord(int value);
// Sounds are silent until the sound library is in; returns 1 like the library call.
int SndPlay(int id);
void SndFrameTick(void);
// Adds a delayed request; 0 when the queue is full.
int SndBgmQueueAdd(int delay, int stop, int music);
void SndBgmQueueService(void);
void BgmStopRequest(void);

SDK_EXTERN_C_END
