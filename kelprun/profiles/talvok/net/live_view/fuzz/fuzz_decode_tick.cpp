// Bytes as encoded ticks one after another: each decode uses no more than what is left, and a
// decoded tick encodes back to the bytes it came from with bits 4-6 of its flags cleared.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "talvok/live_view/live_view_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    talvok::SpectateTick tick;
    const std::size_t used = talvok::decode_tick(data + at, size - at, tick);
    if (used == 0) break;
    if (used > size - at) std::abort();
    std::string again;
    talvok::encode_tick(again, tick);
    if (again.size() != used || static_cast<std::uint8_t>(again[0]) != (data[at] & 0x8F) ||
        std::memcmp(again.data() + 1, data + at + 1, used - 1) != 0) {
      std::abort();
    }
    at += used;
  }
  return 0;
}
