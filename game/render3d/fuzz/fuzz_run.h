// One input of a render3d fuzzer: its first byte is the control byte, the rest the file. The
// guest library runs `body` over a fresh heap of `heap_bytes`; a stopped run, a block of any
// of the first `slots` slots not given back, or a heap left with more blocks is a finding.
#pragma once

#include <cstdlib>
#include <exception>
#include <vector>

#include "kelprun/types.h"

template <typename Guest, typename Body>
int fuzz_one_input(Guest& guest, const kelprun::u8* data, std::size_t size, kelprun::u32 heap_bytes,
                   kelprun::u32 slots, Body body) {
  if (size < 2 || size > 0x200000) return 0;
  const kelprun::u8 control = data[0];
  const std::vector<kelprun::u8> file(data + 1, data + size);
  try {
    guest.reset(heap_bytes);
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
