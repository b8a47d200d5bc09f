// Two fighters' input of a battle frame for the input benchmark, in both builds. Input:
// {frames, mode}; each frame both pads take new buttons from a fixed generator, then both
// fighters' raw words are read and their input words built. Output: the frames run, then a
// checksum of the input words.
#include <stdint.h>

#include "core/platform/pad_input.h"
#include "fighters/fighter_input.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

FighterObject fighters[2];

void set_up() {
  GdTablesInit();
  for (int32_t p = 0; p < 2; ++p) {
    ChrLoadButtonPreset(p, p);
    FighterObject& f = fighters[p];
    memset(&f, 0, sizeof f);
    f.player = p;
    f.pad_index = p;
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  set_up();
  uint32_t seed = 67, sum = 0, frames = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    for (int32_t p = 0; p < 2; ++p) {
      seed = seed * 1103515245u + 12345u;
      // A few buttons change a frame; most stay held.
      GamePads.records[p].buttons ^= (seed >> 8) & (seed >> 16) & 0xF3F0u;
    }
    for (FighterObject& f : fighters) ChrReadPadButtons(&f);
    for (FighterObject& f : fighters) {
      fighter_input_from_pad(&f);
      sum = sum * 31 + f.input.held + f.input.repeat;
    }
  }
  result_put(frames);
  result_put(sum);
}
