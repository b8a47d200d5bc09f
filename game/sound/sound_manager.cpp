// The sound manager's start-up, frame step, levels, system-voice set and the queue of delayed
// music requests; the slots are in sound_slots.cpp, the music in sound_music.cpp.
#include "sound/sound_manager.h"

#include "core/base/heap.h"
#include "core/spine/game_records.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "sdk/thread.h"
#include "sound/bgm_streams.h"
#include "sound/sound_paths.h"
#include "sound/sound_player.h"
#include "sound/sound_sets.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvsys.h"

SoundManager GameSound = {.config = 0,
                          .mix_levels = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                          .se_level = 0,
                          .music_level = 0,
                          .volume_base = 0,
                          .mode_word = 0,
                          .music_flags = 0,
                          .last_music_index = 0,
                          .music_fade_seconds = 0.0f,
                          .sysvoice_set = kSndNoPackSet,
                          .library_running = 0,
                          .previous_clock = 0,
                          .last_step_seconds = 0.0f,
                          .reserved_72 = {},
                          .slot_resource = {},
                          .slot_data = {},
                          .slot_last_sound = {},
                          .rings = {},
                          .bgm_queue = {}};

namespace {

constexpr int kMixLevelFixed = 4;  // the kind without a level of its own
constexpr char kLibrarySettings[] = "zqv-psp-at3-nslot=2\n";
constexpr int kMasterLevel = 128;
constexpr int kVolumeBase = 100;
constexpr uint32_t kSysVoicePackTag = 0x8000000;
constexpr int kSndStateLive = 0x1, kSndStateStopping = 0x10;
constexpr int kLibrarySounds = 32;

void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }
void print_nothing(const char*) {}

// A sound that plays and is not being stopped.
bool sounding(int32_t sound) {
  const uint32_t state = zqvSndGetState(sound);
  return (state & kSndStateLive) != 0 && (state & kSndStateStopping) == 0;
}

// The system voice of a set, loaded from that set's pack, which closes again; the bank copies
// of the pack are released.
void load_sysvoice(int32_t set) {
  const int pack = FpackReadSync(SndSysVoicePackPath(set), 0, kSysVoicePackTag);
  SndLoadSgd(set, kSndSysVoiceSlot, 0);
  FpackClose(pack);
  FdbRelease(kSysVoicePackTag, 0);
  FdbCompact();
}

}  // namespace

extern "C" {

void SndInit(int, int music_setting, int, int) {
  zqvSetDebugFlag(0);
  zqvSetPrintFunc(print_nothing);
  zqvSetMemAllocFunc(heap_alloc);
  zqvSetMemFreeFunc(heap_free);
  GameSound.music_fade_seconds = 1.0f;
  const bool started = zqvSysInit(kLibrarySettings) != 0;
  if (started) zqvSndSetMasterLevel(kMasterLevel, kMasterLevel);
  for (int slot = 0; slot < kSndSlotCount; ++slot) {
    GameSound.slot_resource[slot] = -1;
    GameSound.slot_data[slot] = nullptr;
    GameSound.slot_last_sound[slot] = -1;
  }
  GameSound.sysvoice_set = kSndNoPackSet;
  GameSound.music_flags = 0;
  GameSound.volume_base = kVolumeBase;
  SndApplyMusicVolume(music_setting);
  for (SndVoiceRing& ring : GameSound.rings) {
    for (int32_t& voice : ring.voices) voice = -1;
    ring.next = 0;
  }
  // A library that could not start is never called: sound stays off.
  GameSound.library_running = started ? 1 : 0;
}

void SndBootLoad(void) {
  SndReqClearAll();
  SndLoadSgd(0, 0, 0);
  SndLoadSgd(0, 1, 0);
  load_sysvoice(kSndSysVoiceFirst);
  zqvPspSetEffectType(0, 0);
}

// With sound off there is no system voice to replace.
void SndReloadSysVoice(void) {
  if (GameSound.library_running == 0) return;
  const int32_t set = GameSound.sysvoice_set != kSndNoPackSet ? GameSound.sysvoice_set
                                                               : GameOptions.sysvoice_set;
  SndCloseSlot(-4);
  load_sysvoice(set);
}

// The step is the unsigned difference of the clock's low words, so the wrap after 71 minutes
// gives the true step and not a negative one.
void SndFrameUpdate(void) {
  const uint32_t now = sceKernelGetSystemTimeLow();
  if (GameSound.library_running == 0) return;
  GameSound.last_step_seconds = static_cast<float>(now - GameSound.previous_clock) / 1000.0f / 1000.0f;
  GameSound.previous_clock = now;
  zqvSysUpdate(GameSound.last_step_seconds);
}

uint32_t SndGetConfig(void) { return GameSound.config; }

int SndSetModeWord(int value) {
  GameSound.mode_word = value;
  return value;
}

void SndSetVolumeSetting(int kind, int value) {
  if (kind < 0 || kind > 2) return;
  GameOptions.volumes[kind] = static_cast<uint32_t>(value);
  if (kind == 0) {
    GameSound.music_level = value;
    SndApplyMusicVolume(value);
  }
  if (kind == 1) GameSound.se_level = value;
}

int SndGetVolumeSetting(int kind) {
  return kind >= 0 && kind <= 2 ? static_cast<int>(GameOptions.volumes[kind]) : 4;
}

void SndSetSeVolume(int value) {
  GameSound.se_level = value * 128 / 100;
  if (GameSound.library_running == 0) return;
  const int32_t music = GameSound.slot_last_sound[kSndMusicSlot];
  for (int32_t sound = 0; sound < kLibrarySounds; ++sound) {
    if (sound != music && sounding(sound)) zqvSndSetVolumeLevel(sound, GameSound.se_level, GameSound.se_level);
  }
}

// Music level = base x (value x 96 / 100) / 100 in single precision, rounded up.
void SndApplyMusicVolume(int value) {
  const float level = static_cast<float>(GameSound.volume_base) *
                      (static_cast<float>(value) * 96.0f / 100.0f) / 100.0f;
  int whole = static_cast<int>(level);
  if (level > static_cast<float>(whole)) ++whole;
  GameSound.music_level = whole;
  const int32_t music = GameSound.slot_last_sound[kSndMusicSlot];
  if (GameSound.library_running != 0 && music >= 0 && sounding(music)) zqvSndSetVolumeLevel(music, whole, whole);
}

void SndSetMixLevel(float level, int kind) {
  if (kind >= 0 && kind < kMixLevelKinds && kind != kMixLevelFixed)
    GameSound.mix_levels[kind] = level;
}

float SndGetMixLevel(int kind) {
  return kind >= 0 && kind < kMixLevelKinds && kind != kMixLevelFixed ? GameSound.mix_levels[kind]
                                                                      : 1.0f;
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

// A due start is music command 0 with its music, a due stop command 3.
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
      BgmStopOnExit();
      SndBgmCommand(3, 0, 0, 0);
    } else {
      SndBgmCommand(0, request.music, 0, 0);
    }
  }
}

}  // extern "C"
