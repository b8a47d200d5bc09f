#include "files/fpack_expand.h"

#include "sdk/string.h"

namespace {

constexpr uint32_t kLongWindow = 8192;
constexpr uint32_t kShortWindow = 256;
// The flag register: the flag byte's unread bits above a marker bit; only the marker left
// (nothing below bit 8) means the next bit needs a new flag byte.
constexpr uint32_t kFlagsEmpty = 0x100;

struct Stream {
  const uint8_t* at;
  const uint8_t* end;
  uint32_t flags;
  bool failed;

  uint32_t byte() {
    if (at == end) {
      failed = true;
      return 0;
    }
    return *at++;
  }

  uint32_t bit() {
    if ((flags & 0xFF) == 0) flags = byte() << 1 | 1;
    const uint32_t value = flags >> 8 & 1;
    flags = flags << 1 & 0x1FF;
    return value;
  }
};

}  // namespace

extern "C" {

uint32_t FpackDecompress(uint8_t* out, const uint8_t* stored, uint32_t stored_size,
                         uint32_t unpacked_size) {
  if (stored_size == unpacked_size) {
    memcpy(out, stored, unpacked_size);
    return unpacked_size;
  }
  Stream in{stored, stored + stored_size, kFlagsEmpty, false};
  uint32_t done = 0;
  for (;;) {
    if (in.bit() != 0) {
      const uint32_t value = in.byte();
      if (in.failed || done == unpacked_size) return 0;
      out[done++] = static_cast<uint8_t>(value);
      continue;
    }
    uint32_t distance;
    uint32_t length;
    if (in.bit() != 0) {
      const uint32_t b0 = in.byte();
      const uint32_t b1 = in.byte();
      distance = kLongWindow - (b0 * 32 + (b1 >> 3));
      if ((b1 & 7) != 0) {
        length = (b1 & 7) + 2;
      } else {
        const uint32_t n = in.byte();
        if (in.failed) return 0;
        if (n == 0) return done == unpacked_size ? unpacked_size : 0;
        length = n + 1;
      }
    } else {
      const uint32_t high = in.bit();
      const uint32_t low = in.bit();
      distance = kShortWindow - in.byte();
      length = 2 * high + low + 2;
    }
    if (in.failed || distance > done || length > unpacked_size - done) return 0;
    // Byte by byte: a source that overlaps the bytes being written repeats them.
    for (const uint32_t stop = done + length; done < stop; ++done) out[done] = out[done - distance];
  }
}

}  // extern "C"
