// The music on slot 17: a named track's header loaded whole and its body streamed from the disc
// through a fixed stream buffer, or a numbered ".sgd" loaded whole; the music commands that open,
// play, pause, resume, fade and stop it.
#include "files/file_access.h"
#include "gamedata/gd_data.h"
#include "sdk/format.h"
#include "sound/sound_manager.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"

namespace {

constexpr uint32_t kNumberedAllowed = 0x4, kNumberedBlocked = 0x10;
constexpr int kNamedLimit = 256;  // command 6: parameters below open by name

alignas(64) uint8_t music_stream_area[kSndMusicStreamBytes];

int32_t& music() { return GameSound.slot_last_sound[kSndMusicSlot]; }
int32_t resource() { return GameSound.slot_resource[kSndMusicSlot]; }

void stop_music() {
  if (music() >= 0) zqvSndStop(music(), 0);
}

// The music slot emptied: the music stopped and forgotten, the resource closed and its block freed.
void close_music() {
  stop_music();
  SndEmptySlot(kSndMusicSlot);
  music() = -1;
}

bool numbered_allowed() {
  return (GameSound.music_flags & kNumberedAllowed) != 0 && (GameSound.music_flags & kNumberedBlocked) == 0;
}

void open_and_play_by_name(int parameter) {
  SndBgmOpenByName(parameter);
  SndBgmPlayByName();
}

}  // namespace

extern "C" {

int SndBgmCommand(int command, int parameter, int, int) {
  if (GameSound.library_running == 0) return 1;
  switch (command) {
    case 0:
      GameSound.last_music_index = parameter;
      open_and_play_by_name(parameter);
      break;
    case 1: SndBgmPause(); break;
    case 2: SndBgmResume(); break;
    case 3: SndBgmStopClose(); break;
    case 4: SndBgmFadeOut(); break;
    case 6:
      if (!numbered_allowed()) break;
      if (parameter < kNamedLimit) {
        open_and_play_by_name(parameter);
      } else {
        SndBgmOpenNumbered(parameter - kNamedLimit);
        SndBgmPlayNumbered();
      }
      break;
    case 12:
      if (numbered_allowed()) SndBgmOpenNumbered(parameter);
      break;
    default:
      break;
  }
  return 1;
}

// An index whose name is not in the table leaves the music slot empty: silence.
int SndBgmOpenByName(int n) {
  const int index = n % 256;
  close_music();
  if (index < 0 || index >= kGdBgmNames) return kSndMusicSlot;
  const char* const name = kGdBgmNameTable[index];
  char header[64];
  char body[96];
  snprintf(header, sizeof header, "snd/bgm/%s.sgh", name);
  snprintf(body, sizeof body, "%sdata/snd/bgm/%s.sgb", kDiscRoot, name);
  SndLoadSlotFile(kSndMusicSlot, header);
  if (resource() >= 0) zqvResAttachBodyFile(resource(), body, 0);
  return kSndMusicSlot;
}

int SndBgmOpenNumbered(int n) {
  char path[32];
  snprintf(path, sizeof path, "snd/bgm/%02d.sgd", n);
  close_music();
  SndLoadSlotFile(kSndMusicSlot, path);
  return kSndMusicSlot;
}

void SndBgmPlayByName(void) {
  SndBgmPlayNumbered();
  if (music() >= 0) zqvSndSetStrBuf(music(), music_stream_area, kSndMusicStreamBytes);
}

void SndBgmPlayNumbered(void) {
  stop_music();
  music() = -1;
  if (resource() < 0) return;
  music() = zqvSndPlayWave(resource(), 0, 1);
  if (music() >= 0) zqvSndSetVolumeLevel(music(), GameSound.music_level, GameSound.music_level);
}

void SndBgmPause(void) {
  if (music() >= 0) zqvSndPause(music(), 1);
}

void SndBgmResume(void) {
  if (music() >= 0) zqvSndPause(music(), 0);
}

void SndBgmStopClose(void) {
  if (music() >= 0) close_music();
}

void SndBgmFadeOut(void) {
  if (music() >= 0) zqvSndStopFade(music(), GameSound.music_fade_seconds);
}

}  // extern "C"
