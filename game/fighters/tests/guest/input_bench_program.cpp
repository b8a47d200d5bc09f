// Two fighters' input of a battle frame for the input benchmark, in both builds. Input:
// {frames, mode}; each frame both pads take new buttons from a fixed generator, then both
// fighters' raw words are read, their input words built and their 52 special-move commands
// matched. Output: the frames run, then a checksum of the input words and matches.
#include <stdint.h>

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

// 52 commands of the usual shapes: a quarter circle or a charge, then a button, a commit and
// the end; each its own direction and button.
constexpr uint32_t kCommands = 52, kCodeWords = 28;
uint32_t block[3 * (kCommands + 1) + kCommands * kCodeWords];

void write_commands() {
  uint32_t* code = block + 3 * (kCommands + 1);
  for (uint32_t i = 0; i < kCommands; ++i) {
    const uint32_t forward = (i & 1) != 0 ? 0x8 : 0x4, button = 0x10u << (i % 4);
    block[3 * i] = 0x10;
    block[3 * i + 1] = 0;
    block[3 * i + 2] = static_cast<uint32_t>(4 * (code - block));
    const uint32_t words[kCodeWords] = {1, 12, (i % 3 == 0) ? 30u : 1u, 1, 0xF, (i % 3 == 0) ? 4u : 2u,
                                        1, 10, 1, 1, 0xF, 2 | forward,
                                        1, 10, 1, 1, 0xF, forward,
                                        2, 8, 1, 2, 0xF0, button,
                                        0, 100 + i, 10, 27};
    memcpy(code, words, sizeof words);
    code += kCodeWords;
  }
  block[3 * kCommands] = 0xFFFFFFFFu;
}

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
  write_commands();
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
