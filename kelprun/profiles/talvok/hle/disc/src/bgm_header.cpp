/*
 * Walks the RIFF chunks in a file's first bytes, filling just the fields whose chunk turns up and
 * leaving the others as the caller set them.
 */
#include "talvok/disc/bgm_header.h"

#include <cstring>

#include "talvok/disc/fpk.h"

namespace talvok {

using kelprun::u16;

void read_bgm_header(std::span<const u8> head, BgmTrackInfo& info) {
  if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
      std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    return;
  }
  u64 chunk = 12;
  while (chunk + 8 <= head.size()) {
    const u8* id = head.data() + chunk;
    const u64 length = read_le32(head, chunk + 4);
    const u64 data = chunk + 8;
    // Bytes present in head, not the chunk's own length, so a chunk that head cuts off still
    // counts when its fields arrived.
    const u64 have = head.size() - data;
    if (std::memcmp(id, "fmt ", 4) == 0 && have >= 8) {
      info.channels = static_cast<u16>(head[data + 2] | head[data + 3] << 8);
      info.rate = read_le32(head, data + 4);
    } else if (std::memcmp(id, "fact", 4) == 0 && have >= 4) {
      info.total_samples = read_le32(head, data);
    } else if (std::memcmp(id, "smpl", 4) == 0 && have >= 60 && read_le32(head, data + 28) != 0) {
      // The first loop record starts 36 bytes into the chunk: its start is at 36 + 8, its end at
      // 36 + 12, and 60 bytes hold it whole.
      info.loop_start = read_le32(head, data + 44);
      info.loop_end = read_le32(head, data + 48);
    } else if (std::memcmp(id, "data", 4) == 0) {
      return;
    }
    // 64-bit offsets: a huge length cannot wrap back into the bytes read.
    chunk = data + length + (length & 1);
  }
}

}  // namespace talvok
