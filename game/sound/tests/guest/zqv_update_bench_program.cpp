// The guest work of one frame of the zqv library's update, for the benchmark in both builds:
// a bank (the input after the rounds and its size) plays 24 two-region notes, each with a
// fade and an LFO on its units, a 16-channel MIDI sequence (set 0, number 0) and four SESQ
// sequences (numbers 1-4); each round is one zqvSysUpdate of 33.367 ms. The SAS voices are
// never mixed, so the voices keep their notes. Output: the rounds done.
#include <stdint.h>

#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvseq.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvsys.h"
#include "sound/zqv/zqvvo.h"
#include "zqv_bench_voices.h"

namespace {

constexpr float kFrameSeconds = 0.033367f;
constexpr char kSettings[] = "zqv-port-nunit=128;zqv-port-nfade=128";

alignas(64) uint8_t heap_area[0x100000];
int notes[24];

bool start_layers() {
  if (!zqv_bench_start(heap_area, sizeof heap_area)) return false;
  ZqvPsp.commit_generation = 0x7fffffff;  // never mixed: voice states stay as the ports left them
  return zqvResInit(kSettings) != 0 && zqvPortInit(kSettings) != 0 && zqvSeqInit(kSettings) != 0 &&
         zqvSndInit(kSettings) != 0;
}

// A sine LFO on the pitch of every unit of the note's port, set at once by fades of 0 ms.
void add_lfo(int sound) {
  const ZqvSndSlot* s = zqvSndLookup(sound, nullptr);
  if (s == nullptr || s->handle < 0) return;
  const int32_t settings[4][2] = {{kZqvLfoFirst + kZqvLfoTarget, 9}, {kZqvLfoFirst + kZqvLfoWave, 0},
                                  {kZqvLfoFirst + kZqvLfoDepth, 300}, {kZqvLfoFirst + kZqvLfoPeriod, 250}};
  for (const auto& setting : settings) {
    const int32_t event[6] = {kZqvEvFade, 0, setting[0], setting[1], 0, 0};
    zqvPortCommand(s->handle, event);
  }
}

bool set_up() {
  uint32_t size = 0;
  if (guest_input_read(&size, sizeof size) == 0 || size == 0 || size > 0x40000 || !start_layers()) return false;
  void* image = zqvMemAlloc(size, 0);
  if (image == nullptr || guest_input_read(image, size) == 0) return false;
  const int bank = zqvResOpen(image, size);
  if (bank < 0) return false;
  zqvResSetBank(bank, 0, bank);
  for (int n = 0; n < 24; ++n) {
    notes[n] = zqvSndPlayNote(bank, 0, 48 + n, 0);
    zqvSndDoFade(notes[n], 16, 1000.0f);
  }
  for (int number = 0; number < 5; ++number) zqvSndPlaySeq(bank, 0, number, 0);
  zqvSysUpdate(kFrameSeconds);
  for (const int note : notes) add_lfo(note);
  return true;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t rounds = 0;
  if (guest_input_read(&rounds, sizeof rounds) == 0 || !set_up()) {
    result_put(0xFFFFFFFF);
    return;
  }
  for (uint32_t n = 0; n < rounds; ++n) zqvSysUpdate(kFrameSeconds);
  result_put(rounds);
}
