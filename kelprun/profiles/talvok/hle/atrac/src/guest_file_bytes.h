#pragma once
// Little-endian reads of a file lying in guest memory, for the WAVE walks: bytes past the
// file's size or outside guest memory read as 0, and offsets are 64-bit so none wraps.
#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace talvok {

struct GuestFileBytes {
  const kelprun::GuestMemory& memory;
  kelprun::u32 base;
  kelprun::u64 size;  // the readable part
  kelprun::u32 byte(kelprun::u64 at) const {
    if (at >= size || !memory.in_range(base + static_cast<kelprun::u32>(at), 1)) return 0;
    return memory.load8(base + static_cast<kelprun::u32>(at));
  }
  kelprun::u32 u16_at(kelprun::u64 at) const { return byte(at) | byte(at + 1) << 8; }
  kelprun::u32 u32_at(kelprun::u64 at) const { return u16_at(at) | u16_at(at + 2) << 16; }
  bool tag(kelprun::u64 at, const char* text) const {
    for (int i = 0; i < 4; ++i) {
      if (byte(at + i) != static_cast<kelprun::u8>(text[i])) return false;
    }
    return true;
  }
};

}  // namespace talvok
