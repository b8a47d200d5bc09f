// The sound-effect player on the booted kernel: the case the test sets (sp_case) notes what
// the request records, the bank table, the resource cache, the heap and the kernel's objects
// hold around its starts and stops.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "files/file_access.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "files/res_model.h"
#include "sdk/audio.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/sound_player.h"
#include "sound_player_cases.h"

extern "C" {

int32_t sp_case;

}  // extern "C"

namespace {

// As sound_player_run.h numbers them.
enum Case { kOff, kRequests, kBanks, kCycles, kStreams, kPicks, kVoices, kLevels, kOutput, kClears, kLateLibrary };

constexpr unsigned kEnd = 0xE0D;
constexpr int kHardwareChannels = 8;

alignas(64) uint8_t heap_area[0x400000];

void note_request(const SndRequest& r) {
  put(r.state);
  put(r.sound_id);
  put(r.stream_pan);
  put(r.level);
  put(r.extra_word);
  put(r.extra_byte);
}

// Before the first start nothing is stored and no bank loads.
void off() {
  put(SndReqCreate(1, 0x105, 1, 7, 9, 1.0f, 0.0f));
  put(SndRequests[0].state);
  put(SndLoadSeBank(0, 0));
}

struct CreateCase {
  int stream;
  float level, pan;
};
constexpr CreateCase kCreates[] = {{0, 1.0f, 0.7f}, {2, 0.5f, -1.0f}, {3, 2.0f, 1.0f}, {1, -1.0f, 0.5f}};
constexpr float kPans[] = {1.0f, -1.0f, 0.0f, 3.0f};
constexpr float kVolumes[] = {3.0f, 1.0f, -2.0f};

void requests() {
  SndPlayerStart();
  for (const CreateCase& c : kCreates) put(SndReqCreate(1, 0x1234, c.stream, -3, 0x1FF, c.level, c.pan));
  for (int n = 0; n < 4; ++n) note_request(SndRequests[n]);
  for (float p : kPans) put(SndReqSetPan(&SndRequests[0], p)->pan);
  for (float v : kVolumes) put(SndReqSetVolume(&SndRequests[0], v)->volume);
  put(SndReqSetPan(nullptr, 0.0f) == nullptr ? 1 : 0);
  // A full queue loses the request and still answers 1.
  while (SndRequests[kSndRequests - 1].state == 0) SndReqCreate(1, 0x200, 1, 0, 0, 1.0f, 0.0f);
  put(SndReqCreate(1, 0x300, 1, 0, 0, 1.0f, 0.0f));
  int stored = 0;
  for (const SndRequest& r : SndRequests) stored += r.sound_id == 0x300 ? 1 : 0;
  put(stored);
  SndReqStopAll(1);
  put(SndRequests[0].state);  // stream 0: state 1 stays
  put(SndRequests[1].state);
  SndPlayerStop();
  put(SndRequests[0].state);
}

// Made-up bank files in the resource cache: header and body of 64 bytes, an effect file of
// `effect_size` bytes that starts with the block's words.
struct BankCase {
  uint32_t tag, parameters, version, effect_size;
  int kind;
};
constexpr BankCase kBankCases[] = {
    {0x46455050, 32, 0x10000, 44, 0},  // good
    {0x46455050, 32, 0x10000, 44, 2},  // good, kept
    {0x46455051, 32, 0x10000, 44, 0},  // wrong tag
    {0x46455050, 16, 0x10000, 44, 0},  // wrong size
    {0x46455050, 32, 0x20000, 44, 0},  // wrong version
    {0x46455050, 32, 0x10000, 20, 0},  // file shorter than the block
};

ResEntry* make_entry(const char* name, uint32_t type, uint32_t size, const void* bytes) {
  ResEntry* e = res_new_entry(name, type);
  e->data = HeapAlloc(&MainHeap, size);
  memset(e->data, 0x5A, size);
  if (bytes != nullptr) memcpy(e->data, bytes, size < 12 ? size : 12);
  e->size = size;
  return e;
}

void make_bank(const BankCase& c) {
  const uint32_t keep = c.kind == 2 ? static_cast<uint32_t>(kResKeep) : 0u;
  const uint32_t words[3] = {c.tag, c.parameters, c.version};
  make_entry(".pbd", kResPassOn | kResPbd | keep, 64, nullptr);
  make_entry(".phd", kResPassOn | kResPhd | keep, 64, nullptr);
  make_entry(".pef", kResPassOn | kResPef | keep, c.effect_size, words);
}

void banks() {
  ResInit(16);
  SndPlayerStart();
  put(SndLoadSeBank(143, 0));
  put(SndLoadSeBank(-1, 0));
  put(SndLoadSeBank(5, 0));  // no files
  int n = 10;
  for (const BankCase& c : kBankCases) {
    make_bank(c);
    put(SndLoadSeBank(n, c.kind));
    put(static_cast<int32_t>(SndSeBanks[n].flags));
    put(static_cast<int32_t>(SndSeBanks[n].total_size));
    put(static_cast<int32_t>(ResCount()));
    while (ResCount() > 0) ResRelease(ResNth(0));
    ++n;
  }
  // A loaded bank loads again by registering its kept data: a new player id, nothing read.
  make_bank(kBankCases[0]);
  SndLoadSeBank(20, 0);
  const int32_t first_id = SndSeBanks[20].player_bank;
  const uint32_t entries = ResCount();
  put(SndLoadSeBank(20, 0));
  put(SndSeBanks[20].player_bank != first_id ? 1 : 0);
  put(static_cast<int32_t>(ResCount() - entries));
  // A kept bank stays; an unloaded one gives its two entries back.
  SndUnloadSeBank(11);
  put(static_cast<int32_t>(SndSeBanks[11].flags));
  SndUnloadSeBank(20);
  put(static_cast<int32_t>(SndSeBanks[20].flags));
  put(static_cast<int32_t>(entries - ResCount()));
  SndPlayerStop();
}

// Channels the kernel still has free (reserved and given back again).
int32_t free_channels() {
  int reserved[kHardwareChannels];
  int count = 0;
  for (int n = 0; n < kHardwareChannels; ++n) {
    reserved[n] = sceAudioChReserve(-1, 256, AUDIO_FORMAT_STEREO);
    if (reserved[n] >= 0) ++count;
  }
  for (int n = 0; n < kHardwareChannels; ++n) {
    if (reserved[n] >= 0) sceAudioChRelease(reserved[n]);
  }
  return count;
}

// Twenty stops and starts around movies give back what each start took.
void cycles() {
  const int32_t channels = free_channels();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  SndPlayerStart();
  put(GameSndPlayer.thread >= 0 ? 1 : 0);
  put(GameSndPlayer.sema >= 0 ? 1 : 0);
  put(channels - free_channels());
  sceKernelDelayThread(20000);
  int32_t stale = 0;
  for (int n = 0; n < 20; ++n) {
    const SceUID thread = GameSndPlayer.thread, sema = GameSndPlayer.sema;
    SndPlayerStop();
    stale += sceKernelDeleteThread(thread) >= 0 ? 1 : 0;
    stale += sceKernelDeleteSema(sema) >= 0 ? 1 : 0;
    SndPlayerStart();
  }
  put(stale);
  SndPlayerStop();
  put(GameSndPlayer.thread);
  put(GameSndPlayer.sema);
  put(channels - free_channels());
  put(static_cast<int32_t>(HeapUsedBlocks(&MainHeap) - blocks));
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  FpackInitDisc(kFileSourceDisc);
  GameBattle.scene_code = 2;  // keeps the levels: the sound manager is not started here
  switch (sp_case) {
    case kOff: off(); break;
    case kRequests: requests(); break;
    case kBanks: banks(); break;
    case kCycles: cycles(); break;
    case kStreams: streams_case(); break;
    case kPicks: picks_case(); break;
    case kVoices: voices_case(); break;
    case kLevels: levels_case(); break;
    case kOutput: output_case(); break;
    case kClears: clears_case(); break;
    case kLateLibrary: late_library_case(); break;
    default: break;
  }
  result_put(kEnd);
}
