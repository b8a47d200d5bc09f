// One input of a render3d fuzzer: its first byte is the control byte, the rest the file. The
// guest library runs `body` from the RAM it had once set up (`start`, from set_up_once); a
// stopped run, a block of any of the first `slots` slots not given back, or a heap left with
// more blocks is a finding.
#pragma once

#include <cstdlib>
#include <exception>
#include <vector>

#include "kelprun/ram_snapshot.h"
#include "kelprun/types.h"

// The guest's RAM once its library is set up over a fresh heap of `heap_bytes`. Going back to
// it costs the pages an input wrote; the set-up's clearing of the whole heap, run again for
// every input, took most of the fuzzers' time.
template <typename Guest>
kelprun::RamSnapshot set_up_once(Guest& guest, kelprun::GuestMemory& memory, kelprun::u32 heap_bytes) {
  guest.reset(heap_bytes);
  return kelprun::RamSnapshot(memory);
}

template <typename Guest, typename Body>
int fuzz_one_input(Guest& guest, kelprun::RamSnapshot& start, const kelprun::u8* data, std::size_t size,
                   kelprun::u32 slots, Body body) {
  if (size < 2 || size > 0x200000) return 0;
  const kelprun::u8 control = data[0];
  const std::vector<kelprun::u8> file(data + 1, data + size);
  try {
    start.restore();
    const kelprun::u32 heap = guest.heap_used();
    body(control, file);
    for (kelprun::u32 slot = 0; slot < slots; ++slot) {
      if (guest.slot_blocks(slot) != 0) std::abort();
    }
    if (guest.heap_used() != heap) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
