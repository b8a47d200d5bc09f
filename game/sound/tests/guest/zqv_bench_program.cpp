// The guest work of the zqv output's blocks, for the benchmark in both builds: each round
// changes the pitch and levels of 32 SAS voices, commits them, refills two ATRAC3 rings (at
// pitch 0x1000 and 0x1555) and one audio-out slot, and builds one 256-sample output block
// (the changes applied, the rings and the slot mixed, the SAS render). Input: the rounds.
// Output: the rounds done.
#include <stdint.h>

#include "guest_input.h"
#include "guest_test.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_ao.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"
#include "zqv_bench_voices.h"

namespace {

alignas(64) uint8_t heap_area[0x80000];
ZqvAt3Slot slots[2];
ZqvPcmOutput output;
ZqvVoiceLevels levels = {0, 4096, 4096, 0, 4096, 4096, 1024, 0, 0, 1};

bool set_up() {
  ZqvPsp.at3_use = 1;
  ZqvPsp.out_mode = kZqvOutModeSimple;
  if (!zqv_bench_start(heap_area, sizeof heap_area) || zqvAoInit(nullptr) == 0) return false;
  const int16_t pitches[2] = {0x1000, 0x1555};
  for (int n = 0; n < 2; ++n) {
    ZqvAt3Slot& s = slots[n];
    s.active = 1;
    s.ring_size = kZqvAt3RingBytes / 2;
    s.pitch = pitches[n];
    s.volume_left = s.volume_right = 3000;
    for (int i = 0; i < kZqvAt3RingBytes; ++i) s.ring[i] = static_cast<uint8_t>(i * 7);
  }
  ZqvPsp.at3_table = slots;
  ZqvPsp.at3_count = 2;
  if (zqvAoOpen(0, 2, nullptr, 4096) != 0) return false;
  output.block = 256;
  output.buffer = zqvMemAlloc(256 * 8 + 64, 1);
  output.halves = reinterpret_cast<int16_t*>((reinterpret_cast<uintptr_t>(output.buffer) + 63) & ~uintptr_t{63});
  return output.buffer != nullptr;
}

void round(int n) {
  for (int v = 0; v < 32; ++v) {
    zqvPspVoiceCommand(v, kZqvCmdPitch, static_cast<uint32_t>(0x1000 + ((n + v) & 0xff)), 0);
    levels.pan = (n * 64 + v * 32) & 0xfff;
    zqvPspVoiceCommand(v, kZqvCmdLevels, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&levels)), 0);
  }
  ZqvPsp.commit_generation = zqvPspSasCommit();
  for (ZqvAt3Slot& s : slots) s.ring_filled = s.ring_size;
  zqvAoWrite(0, nullptr, 1024, 0);
  zqvPspPcmBlock(&output, n & 1);
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t rounds = 0;
  if (guest_input_read(&rounds, sizeof rounds) == 0 || !set_up()) {
    result_put(0xFFFFFFFF);
    return;
  }
  for (uint32_t n = 0; n < rounds; ++n) round(static_cast<int>(n));
  result_put(rounds);
}
