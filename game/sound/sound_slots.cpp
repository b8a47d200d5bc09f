// The sound slots: a slot's ".sgd" file loaded whole into a main-heap block and opened as its
// resource, closes that free both, and the plays and stops of each slot role, with the voice
// rings of the players' slots 2 to 9.
#include "core/base/heap.h"
#include "files/file_access.h"
#include "sdk/string.h"
#include "sound/sound_manager.h"
#include "sound/sound_paths.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"

namespace {

constexpr int kEntryMask = 4095;
constexpr int kSlotShift = 4096;
constexpr int kSndStateLive = 0x1, kSndStateStopping = 0x10;
// A full ring makes room in voice 0 for entries up to this one; later entries are dropped.
constexpr int kRingStealLast = 26;
constexpr int kGameQuietEntry = 21;  // slot 1's entry played at 7/10 of the level

enum class Role { None, Single, Ring, Overlap, Plain };

Role role_of(int slot) {
  if (slot == 0 || slot == 11 || slot == 13 || slot == 14 || slot == 15 || slot == 16 || slot == 18) return Role::Single;
  if (slot >= kSndRingSlotFirst && slot < kSndRingSlotFirst + kSndRingSlots) return Role::Ring;
  if (slot >= 27 && slot <= 32) return Role::Overlap;
  if (slot == 1 || slot == 10 || (slot >= 19 && slot <= 26) || (slot >= 33 && slot <= 41)) return Role::Plain;
  return Role::None;
}

int scaled_level() { return GameSound.se_level * 128 / 100; }

// A voice that ended, is being stopped or was never used.
bool voice_free(int32_t sound) {
  if (sound < 0) return true;
  const uint32_t state = zqvSndGetState(sound);
  return (state & kSndStateLive) == 0 || (state & kSndStateStopping) != 0;
}

int32_t play(int slot, int entry, uint32_t flags, int level) {
  const int32_t sound = zqvSndPlayWave(GameSound.slot_resource[slot], entry, flags);
  if (sound >= 0) zqvSndSetVolumeLevel(sound, level, level);
  GameSound.slot_last_sound[slot] = sound;
  return sound;
}

void reset_ring(SndVoiceRing& ring) {
  for (int32_t& voice : ring.voices) voice = -1;
  ring.next = 0;
}

bool clears_ring(int entry) { return (entry >= 3 && entry <= 5) || (entry >= 8 && entry <= 13); }

void play_ring(int slot, int entry) {
  SndVoiceRing& ring = GameSound.rings[slot - kSndRingSlotFirst];
  if (clears_ring(entry)) {
    zqvSndStopRes(GameSound.slot_resource[slot], 0);
  } else {
    int chosen = 0;
    while (chosen < kSndRingVoices && !voice_free(ring.voices[chosen])) ++chosen;
    if (chosen == kSndRingVoices) {
      if (entry > kRingStealLast) return;
      chosen = 0;
    }
    if (ring.voices[chosen] >= 0) zqvSndStop(ring.voices[chosen], 0);
    ring.next = chosen;
  }
  ring.voices[ring.next] = play(slot, entry, 1, scaled_level());
  ring.next = (ring.next + 1) % kSndRingVoices;
}

void stop_slot(int slot) {
  const Role role = role_of(slot);
  if (role == Role::None || GameSound.slot_resource[slot] < 0) return;
  if (role == Role::Ring) {
    SndVoiceRing& ring = GameSound.rings[slot - kSndRingSlotFirst];
    for (const int32_t voice : ring.voices) {
      if (voice >= 0) zqvSndStop(voice, 0);
    }
    reset_ring(ring);
    return;
  }
  if (GameSound.slot_last_sound[slot] >= 0) zqvSndStopRes(GameSound.slot_resource[slot], 0);
  GameSound.slot_last_sound[slot] = -1;
}

// -2, -3 and -4 name slots 0, 1 and 13; -1 for any other.
int alias(int slot) {
  switch (slot) {
    case -2: return 0;
    case -3: return 1;
    case -4: return kSndSysVoiceSlot;
    default: return slot < 0 ? -1 : slot;
  }
}

}  // namespace

extern "C" {

int SndLoadSgd(int32_t id, int slot, int variant) {
  char path[128];
  if (SndBuildSlotPath(path, sizeof path - 4, id, slot, variant) == 0 || path[0] == 0) return -1;
  strcat(path, ".sgd");
  // Any slot, 0 and 1 too, lets go of what it held, a block whose open failed included.
  SndEmptySlot(slot);
  SndLoadSlotFile(slot, path);
  return slot;
}

// The open is given the file's size, so that no offset of the image reaches past its block.
void SndLoadSlotFile(int slot, const char* path) {
  void* data = FileLoadHeap(path);
  GameSound.slot_data[slot] = data;
  const bool opens = data != nullptr && GameSound.library_running != 0;
  GameSound.slot_resource[slot] = opens ? zqvResOpen(data, FileLastSize()) : -1;
}

void SndEmptySlot(int slot) {
  if (slot < 0 || slot >= kSndSlotCount) return;
  if (GameSound.slot_resource[slot] < 0 && GameSound.slot_data[slot] == nullptr) return;
  if (GameSound.slot_resource[slot] >= 0) zqvResClose(GameSound.slot_resource[slot]);
  GameSound.slot_resource[slot] = -1;
  if (GameSound.slot_data[slot] != nullptr) HeapFree(&MainHeap, GameSound.slot_data[slot]);
  GameSound.slot_data[slot] = nullptr;
  GameSound.slot_last_sound[slot] = -1;
  if (role_of(slot) == Role::Ring) reset_ring(GameSound.rings[slot - kSndRingSlotFirst]);
}

int SndCloseSlot(int slot) {
  if (slot == 0 || slot == 1) return 1;
  SndEmptySlot(alias(slot));
  return 1;
}

int SndCloseAllSlots(void) {
  for (int slot = 0; slot < kSndSlotCount; ++slot) {
    if (slot != kSndSysVoiceSlot) SndCloseSlot(slot);
  }
  return 1;
}

int SndPlay(int32_t id) {
  if (id < 0 || GameSound.library_running == 0) return 1;
  const int slot = id / kSlotShift;
  const int entry = id & kEntryMask;
  if (slot >= kSndSlotCount || GameSound.slot_resource[slot] < 0) return 1;
  switch (role_of(slot)) {
    case Role::Single:
      if (GameSound.slot_last_sound[slot] >= 0) zqvSndStop(GameSound.slot_last_sound[slot], 0);
      play(slot, entry, 1, scaled_level());
      break;
    case Role::Ring:
      play_ring(slot, entry);
      break;
    case Role::Overlap:
      play(slot, entry, 0, scaled_level());
      break;
    case Role::Plain:
      play(slot, entry, 0, slot == 1 && entry == kGameQuietEntry ? GameSound.se_level * 7 / 10 : GameSound.se_level);
      break;
    case Role::None:
      break;
  }
  return 1;
}

int SndStopSlot(int32_t id) {
  if (GameSound.library_running == 0) return 1;
  if (id < 0) {
    for (int slot = 0; slot < kSndSlotCount; ++slot) stop_slot(slot);
    return 1;
  }
  const int slot = id / kSlotShift;
  if (slot < kSndSlotCount) stop_slot(slot);
  return 1;
}

}  // extern "C"
