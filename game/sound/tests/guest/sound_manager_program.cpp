// The game sound manager on the booted kernel over a test disc: the sound library started as
// the boot starts it, the boot's banks loaded, then the case the test sets (snd_case) noting
// what the slots, the voice rings, the library's sounds and the heap hold after each step. The
// library is shut down at the end so that its threads end with the program.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "gamedata/gd_setup.h"
#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "sound/codec_modules.h"
#include "sound/sound_manager.h"
#include "sound/sound_paths.h"
#include "sound/sound_sets.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvsys.h"
#include "sdk/system_memory.h"
#include "sdk/thread.h"

extern "C" {

int32_t snd_case;
// Added by the test's clock to every reading of the system time's low word.
uint32_t snd_clock_offset;

}  // extern "C"

namespace {

enum Case { kBoot, kPlays, kRings, kSlots, kMusic, kSysVoice, kFrame, kQueue, kHeard, kSetup };

constexpr unsigned kNone = 0xFFFFFFFFu;
constexpr unsigned kEnd = 0xE0D;

alignas(64) uint8_t heap_area[0x400000];

void put(int32_t value) { result_put(static_cast<unsigned>(value)); }

// A sound: its id, then (when it is in use) the resource, wave, play flags and left volume.
void note_sound(int32_t sound) {
  put(sound);
  const ZqvSndSlot* s = sound >= 0 ? zqvSndInUse(sound) : nullptr;
  if (s == nullptr) {
    result_put(kNone);
    return;
  }
  put(s->resource);
  put(s->index);
  put(s->play_flags);
  put(s->volume_left);
}

void note_slot(int slot) {
  put(GameSound.slot_resource[slot]);
  put(GameSound.slot_data[slot] != nullptr ? 1 : 0);
  put(GameSound.slot_last_sound[slot]);
}

void note_ring(int slot) {
  const SndVoiceRing& ring = GameSound.rings[slot - kSndRingSlotFirst];
  for (const int32_t voice : ring.voices) put(voice);
  put(ring.next);
}

void note_heap() { result_put(HeapUsedBlocks(&MainHeap)); }
void note_in_use() { put(zqvSndGetSlotCount() - zqvSndGetFreeSlotCount()); }

void boot() {
  note_heap();
  SndInit(1, -1, -1, 1);
  SndBootLoad();
  put(GameSound.library_running);
  put(GameSound.music_level);
  static const int kList1[] = {0, 1, 13};
  for (const int slot : kList1) {
    note_slot(slot);
    put(zqvResGetWaveCount(GameSound.slot_resource[slot]));
  }
  put(static_cast<int32_t>(FpackOpenCount()));
  note_heap();
}

void plays() {
  SndSetVolumeSetting(1, 100);
  SndPlay(0x0003);
  note_sound(GameSound.slot_last_sound[0]);
  SndPlay(0x1005);
  note_sound(GameSound.slot_last_sound[1]);
  const int32_t plain = GameSound.slot_last_sound[1];
  SndPlay(0x1000 + 21);
  note_sound(GameSound.slot_last_sound[1]);
  SndSetSeVolume(50);
  put(GameSound.se_level);
  note_sound(plain);  // given the new level
  note_in_use();
  SndPlay(0x0004);  // stops slot 0's entry 3 first
  note_sound(GameSound.slot_last_sound[0]);
  note_in_use();
  SndPlay(13 * 4096 + 2);
  note_sound(GameSound.slot_last_sound[13]);
  // Nothing: a negative id, an empty slot, the slots without plays.
  SndPlay(-1);
  SndPlay(0x5003);
  SndPlay(12 * 4096);
  SndPlay(17 * 4096);
  SndPlay(42 * 4096);
  static const int kList2[] = {5, 12, 17, 42};
  for (const int slot : kList2) put(GameSound.slot_last_sound[slot]);
  // A stop of slot 0's id stops its resource's sounds; -1 stops every slot.
  note_in_use();
  SndStopSlot(0x0000);
  put(GameSound.slot_last_sound[0]);
  put(GameSound.slot_last_sound[1]);
  note_in_use();
  SndStopSlot(-1);
  put(GameSound.slot_last_sound[1]);
  put(GameSound.slot_last_sound[13]);
  note_in_use();
}

// Slot 2 holds the bank of character 1: eight long tones fill the ring, a late entry is
// dropped, an early one steals voice 0, a clearing entry stops the slot and takes the next.
void rings() {
  SndSetVolumeSetting(1, 50);
  put(SndLoadSgd(1, 2, 0));
  put(GameSound.slot_resource[2] >= 0 ? 1 : 0);
  static const int kList3[] = {0, 1, 2, 6, 7, 14, 15, 16};
  for (const int entry : kList3) SndPlay(0x2000 + entry);
  note_ring(2);
  note_sound(GameSound.rings[0].voices[7]);
  note_in_use();
  SndPlay(0x2000 + 30);
  note_ring(2);
  note_in_use();
  SndPlay(0x2000 + 20);
  note_ring(2);
  note_sound(GameSound.rings[0].voices[0]);
  note_in_use();
  SndPlay(0x2000 + 3);
  note_ring(2);
  note_sound(GameSound.rings[0].voices[1]);
  note_in_use();
  SndStopSlot(0x2000);
  note_ring(2);
  note_in_use();
  // Closing the slot forgets the ring too.
  SndPlay(0x2000 + 1);
  SndCloseSlot(2);
  note_slot(2);
  note_ring(2);
}

void slots() {
  note_heap();
  const int free_resources = zqvResGetFreeSlotCount();
  put(SndLoadSgd(1, 0, 0));
  put(SndLoadSgd(5, 11, 0));
  put(SndLoadSgd(0, 17, 0));
  // Refused closes leave slots 0 and 1 as they are.
  static const int kList4[] = {0, 1, -1, 43, -5};
  for (const int slot : kList4) put(SndCloseSlot(slot));
  note_slot(0);
  note_slot(1);
  // A missing file: the slot has neither data nor resource.
  put(SndLoadSgd(5, 10, 0));
  note_slot(10);
  // A file that does not open keeps its block until the slot closes.
  put(SndLoadSgd(0, 16, 0));
  note_slot(16);
  SndCloseSlot(16);
  note_slot(16);
  note_heap();
  // A reload of slots 0 and 1 lets the old resources go.
  put(SndLoadSgd(0, 0, 0));
  put(SndLoadSgd(0, 1, 0));
  put(zqvResGetFreeSlotCount() - free_resources);
  note_heap();
  // The aliases close 0, 1 and 13; the close of all keeps them.
  put(SndCloseAllSlots());
  static const int kList5[] = {0, 1, 13};
  for (const int slot : kList5) put(GameSound.slot_resource[slot] >= 0 ? 1 : 0);
  static const int kList6[] = {-2, -3, -4};
  for (const int slot : kList6) put(SndCloseSlot(slot));
  static const int kList7[] = {0, 1, 13};
  for (const int slot : kList7) note_slot(slot);
  put(zqvResGetFreeSlotCount() - free_resources);
}

void music() {
  note_heap();
  const int free_resources = zqvResGetFreeSlotCount();
  SndSetVolumeSetting(0, 100);
  put(GameSound.music_level);
  put(SndBgmCommand(0, 0, 0, 0));
  note_slot(17);
  note_sound(GameSound.slot_last_sound[17]);
  int is_file = 0;
  zqvResGetBody(GameSound.slot_resource[17], &is_file);
  put(is_file);
  const ZqvSndSlot* sound = zqvSndInUse(GameSound.slot_last_sound[17]);
  put(sound != nullptr ? sound->stream_buffer >= 0 : -1);
  // Again: the first resource is closed before the second opens.
  SndBgmCommand(0, 256, 0, 0);
  put(zqvResGetFreeSlotCount() - free_resources);
  put(GameSound.last_music_index);
  // Commands 6, 12 (numbered music not allowed) and 5 change nothing.
  const int32_t playing = GameSound.slot_last_sound[17];
  SndBgmCommand(6, 300, 0, 0);
  SndBgmCommand(12, 3, 0, 0);
  SndBgmCommand(5, 0, 0, 0);
  put(GameSound.slot_last_sound[17] == playing ? 1 : 0);
  SndBgmCommand(1, 0, 0, 0);
  put(static_cast<int32_t>(zqvSndGetState(playing)));
  SndBgmCommand(2, 0, 0, 0);
  put(static_cast<int32_t>(zqvSndGetState(playing)));
  SndBgmCommand(3, 0, 0, 0);
  note_slot(17);
  note_heap();
  // A stop with no music leaves the slot; names outside the table give silence.
  SndBgmCommand(3, 0, 0, 0);
  static const int kList8[] = {47, 255, -1, -300};
  for (const int index : kList8) {
    SndBgmCommand(0, 0, 0, 0);
    SndBgmCommand(0, index, 0, 0);
    note_slot(17);
  }
  note_heap();
  put(zqvResGetFreeSlotCount() - free_resources);
}

void sysvoice() {
  note_heap();
  put(SndSetGamePackSet(582));
  SndReloadSysVoice();
  put(GameSound.slot_resource[13] >= 0 ? zqvResGetWaveCount(GameSound.slot_resource[13]) : -1);
  put(static_cast<int32_t>(FpackOpenCount()));
  note_heap();
  SndClearGamePackSet();
  put(GameSound.sysvoice_set);
  GameOptions.sysvoice_set = 582;
  SndReloadSysVoice();
  put(GameSound.slot_resource[13] >= 0 ? 1 : 0);
  note_heap();
}

void frame() {
  const uint32_t now = sceKernelGetSystemTimeLow();
  GameSound.previous_clock = now - 5000;
  SndFrameUpdate();
  put(GameSound.last_step_seconds >= 0.005f && GameSound.last_step_seconds < 0.1f ? 1 : 0);
  // The low word wraps between two readings (4096 µs before the wrap, then about 1000 after):
  // still the short step.
  snd_clock_offset = 1000u - sceKernelGetSystemTimeLow();
  GameSound.previous_clock = 0xFFFFF000u;
  SndFrameUpdate();
  snd_clock_offset = 0;
  put(GameSound.last_step_seconds >= 0.005f && GameSound.last_step_seconds < 0.1f ? 1 : 0);
}

// Delayed requests: a start due after two services plays its music by name, a stop closes it.
void queue() {
  put(SndBgmQueueAdd(2, 0, 0));
  SndBgmQueueService();
  put(GameSound.slot_last_sound[17]);
  SndBgmQueueService();
  note_slot(17);
  put(SndBgmQueueAdd(1, 1, 0));
  SndBgmQueueService();
  note_slot(17);
}

// A battle set-up loads the options' system voice again into slot 13, closed here first; a
// ladder run that has ended sets up no battle and loads nothing.
void setup() {
  note_heap();
  GameOptions.sysvoice_set = kSndSysVoiceFirst;
  SndCloseSlot(-4);
  put(GameSound.slot_resource[13]);
  GameBattle.battle_counter = 6;
  put(GdSetupBattle(4, 0));
  put(GameSound.slot_resource[13]);
  put(GdSetupBattle(6, 0));
  put(GameSound.slot_resource[13] >= 0 ? zqvResGetWaveCount(GameSound.slot_resource[13]) : -1);
  put(static_cast<int32_t>(FpackOpenCount()));
  note_heap();
}

// One frame of the game: the sound manager's step, then a frame's wait.
void frames(int count) {
  for (int n = 0; n < count; ++n) {
    SndFrameUpdate();
    sceKernelDelayThread(16683);
  }
}

// Sounds for the ear, each once the one before has gone silent: the pause sound of slot 0 at
// the sound-effect setting 100, two voices of character 1 in player 0's voice slot, a note of
// a two-region set, a SESQ and a MIDI sequence of the sequence sounds' bank, then music 0 at
// the music setting 100 with the pause sound again while it plays.
void heard() {
  SndSetVolumeSetting(1, 100);
  SndLoadSgd(1, 6, 0);
  SndLoadSgd(0, 16, 0);
  const int32_t sequences = GameSound.slot_resource[16];
  frames(4);
  SndPlay(6);
  frames(20);
  SndPlay(0x6000 + 0);
  SndPlay(0x6000 + 1);
  frames(20);
  zqvSndPlayNote(sequences, 0, 72, 0);
  frames(20);
  zqvSndPlaySeq(sequences, 0, 0, 0);
  frames(40);
  zqvSndPlaySeq(sequences, 0, 1, 0);
  frames(40);
  SndSetVolumeSetting(0, 100);
  SndBgmCommand(0, 0, 0, 0);
  frames(10);
  SndPlay(6);
  frames(50);
  SndBgmCommand(3, 0, 0, 0);
  frames(2);
  sceKernelPrintf("sound-heard end\n");
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  GdTablesInit();
  FpackInitDisc(kFileSourceDisc);
  if (snd_case == kHeard) SndLoadCodecModules();  // the music's ATRAC3, as the boot loads them
  boot();
  switch (snd_case) {
    case kPlays: plays(); break;
    case kRings: rings(); break;
    case kSlots: slots(); break;
    case kMusic: music(); break;
    case kSysVoice: sysvoice(); break;
    case kFrame: frame(); break;
    case kQueue: queue(); break;
    case kHeard: heard(); break;
    case kSetup: setup(); break;
    default: break;
  }
  zqvSysTerm();
  result_put(kEnd);
}
