// The game sound manager: the zqv library started with the game's configuration, 43 numbered
// sound slots (one resource each, from a path the slot and an id determine), sounds named by
// slot x 4096 + entry, the voice rings of the players' slots, the volume settings (kept in the
// options record) and mix levels, the music on slot 17 driven by music commands, the
// system-voice set from its pack, the library's per-frame update and the queue of delayed music
// requests.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kMixLevelKinds = 6,
  kBgmQueueEntries = 64,
  kSndSlotCount = 43,
  kSndRingSlotFirst = 2,
  kSndRingSlots = 8,
  kSndRingVoices = 8,
  kSndMusicSlot = 17,
  kSndSysVoiceSlot = 13,
  kSndMusicStreamBytes = 262144
};

// A delayed music request: a start or a stop issued when its delay runs out.
struct BgmRequest {
  int32_t delay;  // frames left; 0 = the entry is free
  uint8_t stop;   // 1 a stop request, 0 a start
  int32_t music;
};

// The voices of one player slot: zqv sound ids (-1 free) and the voice the next play takes.
struct SndVoiceRing {
  int32_t voices[kSndRingVoices];
  int32_t next;
};

struct SoundManager {
  uint32_t config;
  float mix_levels[kMixLevelKinds];
  int32_t se_level;
  int32_t music_level;
  int32_t volume_base;
  int32_t mode_word;
  uint32_t music_flags;  // bit 2 numbered music allowed, bit 4 blocked
  int32_t last_music_index;
  float music_fade_seconds;
  int32_t sysvoice_set;  // -1: the options' choice
  uint8_t library_running;  // the set-up flag: 1 once `SndInit` finished
  uint32_t previous_clock;  // µs, low word of the system time
  float last_step_seconds;
  uint8_t reserved_72[2];
  int32_t slot_resource[kSndSlotCount];  // -1 empty
  void* slot_data[kSndSlotCount];        // the slot's whole file in a main-heap block
  int32_t slot_last_sound[kSndSlotCount];
  SndVoiceRing rings[kSndRingSlots];
  BgmRequest bgm_queue[kBgmQueueEntries];
};

// The host's boot checks read the slot table at these offsets.
static_assert(__builtin_offsetof(SoundManager, library_running) == 60);
static_assert(__builtin_offsetof(SoundManager, slot_resource) == 76);
static_assert(__builtin_offsetof(SoundManager, slot_data) == 248);
static_assert(__builtin_offsetof(SoundManager, slot_last_sound) == 420);

extern SoundManager GameSound;

// Start-up and frame.
void SndInit(int a, int music_setting, int b, int c);
void SndBootLoad(void);
void SndFrameUpdate(void);
void SndReloadSysVoice(void);
uint32_t SndGetConfig(void);
int SndSetModeWord(int value);

// Slots.
int SndLoadSgd(int32_t id, int slot, int variant);
int SndCloseSlot(int slot);
int SndCloseAllSlots(void);
// Empties a slot whatever it holds: its resource closed, its block freed, its voices forgotten.
void SndEmptySlot(int slot);
// Loads the whole file as the empty slot's data and opens it as the slot's resource (-1 when
// the file is missing or does not open).
void SndLoadSlotFile(int slot, const char* path);
int SndPlay(int32_t id);
int SndStopSlot(int32_t id);

// Levels.
// Kinds 0-2: music, effects and voice volume in the options record; others do nothing.
void SndSetVolumeSetting(int kind, int value);
int SndGetVolumeSetting(int kind);
void SndSetSeVolume(int value);
void SndApplyMusicVolume(int value);
// Kinds 0-3 and 5; others do nothing (and read 1.0).
void SndSetMixLevel(float level, int kind);
float SndGetMixLevel(int kind);

// Music (slot 17).
int SndBgmCommand(int command, int parameter, int a, int b);
int SndBgmOpenByName(int n);
int SndBgmOpenNumbered(int n);
void SndBgmPlayByName(void);
void SndBgmPlayNumbered(void);
void SndBgmPause(void);
void SndBgmResume(void);
void SndBgmStopClose(void);
void SndBgmFadeOut(void);

// Adds a delayed request; 0 when the queue is full.
int SndBgmQueueAdd(int delay, int stop, int music);
void SndBgmQueueService(void);

SDK_EXTERN_C_END
