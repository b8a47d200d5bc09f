// The recompiled sequence player on fuzzed event lists. The first two bytes choose the
// format, the source and the division; the list itself ends at the last byte of guest RAM, so
// a read past it stops the guest. A list is played from memory or from a stream buffer for
// 100 ticks. A finding: a run that stops the guest (an endless tick runs into the call's
// dispatch limit), or a slot, a unit, a port or a heap block left taken afterwards.
#include <cstdlib>
#include <exception>

#include "zqv_guest.h"

using kelprun::u32;
using kelprun::u8;
using zqv_test::ZqvGuest;
namespace symbols = zqv_test::symbols;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  if (size < 2 || size > 16384 + 2) return 0;
  ZqvGuest& guest = zqv_test::started_fuzz_guest();
  const u32 format = data[0] & 1;
  const u32 stream = (data[0] >> 1) & 1;
  const u32 division = data[1];
  const std::size_t length = size - 2;
  const u32 address = guest.place_at_ram_end(data + 2, length);
  try {
    const u32 blocks = guest.call(symbols::sym_zqv_heap_blocks, {});
    guest.call(symbols::sym_zqv_seq_play_list, {address, static_cast<u32>(length), format, division, stream, 100});
    if (guest.icall(symbols::sym_zqvSeqGetFreeSlotCount, {}) != 32) std::abort();
    if (guest.icall(symbols::sym_zqvSeqGetFreeUnitCount, {}) != 32) std::abort();
    if (guest.icall(symbols::sym_zqvPortGetFreeSlotCount, {}) != 32) std::abort();
    if (guest.icall(symbols::sym_zqvPortGetFreeUnitCount, {}) != 64) std::abort();
    if (guest.call(symbols::sym_zqv_heap_blocks, {}) != blocks) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
