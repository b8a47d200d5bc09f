// The recompiled resource layer on fuzzed sound-data images. The image ends at the last byte
// of guest RAM, so a read past it stops the guest. Every lookup runs, then a wave and a note
// are started on a port and ticked. A finding: a run that stops the guest, or a close that
// leaves a slot, a unit or a port taken or the heap with more than before.
#include <cstdlib>
#include <exception>

#include "zqv_guest.h"

using kelprun::u32;
using kelprun::u8;
using zqv_test::ZqvGuest;
namespace symbols = zqv_test::symbols;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  ZqvGuest& guest = zqv_test::started_fuzz_guest();
  // Whole 16-byte steps, so that the image is aligned and still ends at RAM's end.
  size &= ~static_cast<std::size_t>(15);
  if (size > 65536) return 0;
  const u32 address = guest.place_at_ram_end(data, size);
  try {
    const u32 blocks = guest.call(symbols::sym_zqv_heap_blocks, {});
    const int id = guest.icall(symbols::sym_zqvResOpen, {address, static_cast<u32>(size)});
    if (id >= 0) {
      guest.call(symbols::sym_zqv_res_walk, {static_cast<u32>(id)});
      guest.call(symbols::sym_zqv_port_play_resource, {static_cast<u32>(id)});
      guest.call(symbols::sym_zqvResClose, {static_cast<u32>(id)});
    }
    if (guest.icall(symbols::sym_zqvResGetFreeSlotCount, {}) != 64) std::abort();
    if (guest.icall(symbols::sym_zqvPortGetFreeUnitCount, {}) != 64) std::abort();
    if (guest.icall(symbols::sym_zqvPortGetFreeSlotCount, {}) != 32) std::abort();
    if (guest.call(symbols::sym_zqv_heap_blocks, {}) != blocks) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
