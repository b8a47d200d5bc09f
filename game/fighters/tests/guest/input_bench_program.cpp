// Two fighters' input of a battle frame for the input benchmark, in both builds. Input:
// {frames, mode}; each frame both pads take new buttons from a fixed generator, then both
// fighters' raw words are read, their input words built and their 52 special-move commands
// matched. Output: the frames run, then a checksum of the input words and matches.
#include <stdint.h>

#include "bench_packages.h"
#include "core/platform/pad_input.h"
#include "files/res_cache.h"
#include "fighters/chr_commands.h"
#include "fighters/fighter_input.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "sdk/string.h"

namespace {

FighterObject fighters[2];
SeqTask tasks[2];
SeqHeader header;
ResEntry resource;

constexpr uint32_t kCodeWords = 28;
uint32_t block[3 * (kBenchCommands + 1) + kBenchCommands * kCodeWords];

void set_up() {
  GdTablesInit();
  for (int32_t p = 0; p < 2; ++p) {
    ChrLoadButtonPreset(p, p);
    FighterObject& f = fighters[p];
    memset(&f, 0, sizeof f);
    f.player = p;
    f.pad_index = p;
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    tasks[p].context.records = reinterpret_cast<SeqThread*>(&header);
    f.task = reinterpret_cast<uint32_t>(&tasks[p]);
    f.command_list = reinterpret_cast<uint32_t>(block);
  }
  bench_write_commands(block);
  resource.data = block;
  resource.size = sizeof block;
  header.w[kSeqResourceWord] = reinterpret_cast<uint32_t>(&resource);
  header.w[kSeqCurrentBase] = reinterpret_cast<uint32_t>(block);
  for (FighterObject& f : fighters) ChrBindCommands(&f, -2);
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
      ChrMatchCommands(&f);
      sum = sum * 31 + f.input.held + f.input.repeat + static_cast<uint32_t>(f.matched_action);
    }
  }
  result_put(frames);
  result_put(sum);
}
