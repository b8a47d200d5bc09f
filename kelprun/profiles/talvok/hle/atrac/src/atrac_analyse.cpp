// The set-up's walk over a WAVE file in guest memory: forms, then the fmt, fact, smpl and data
// chunks. Offsets are 64-bit, so no size from the file wraps past a bound; words outside
// guest memory read as 0.
#include <algorithm>
#include <cstring>

#include "guest_file_bytes.h"
#include "kelprun/guest_memory.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

using kelprun::u64;
using kelprun::u8;

constexpr u8 kAtrac3plusFormat[16] = {0xBF, 0xAA, 0x23, 0xE9, 0x58, 0xCB, 0x71, 0x44,
                                      0xA1, 0x19, 0xFF, 0xFA, 0x01, 0xE4, 0xCE, 0x62};

// Offsets count from the chunk's tag, so payload byte 0 is at chunk + 8. A nonzero codec means a
// fmt chunk was already accepted, and a second one is refused. The codec is set only after the
// checks of its own tag have passed.
u32 read_fmt(const GuestFileBytes& f, u64 chunk, u64 size, AtracFileInfo& file) {
  if (file.codec != 0 || size <= 30) return kAtracErrorUnknownFormat;
  const u32 channels = f.u16_at(chunk + 10);
  if ((channels != 1 && channels != 2) || f.u32_at(chunk + 12) != 44100 || f.u16_at(chunk + 20) == 0) {
    return kAtracErrorUnknownFormat;
  }
  const u32 tag = f.u16_at(chunk + 8);
  if (tag == 0x270) {
    // The same word must stand twice in the chunk; its low byte becomes params[0] and its high
    // byte params[1].
    const u32 word = f.u16_at(chunk + 32);
    if (f.u16_at(chunk + 26) != 1 || word != f.u16_at(chunk + 34) || f.u32_at(chunk + 36) != 1) {
      return kAtracErrorUnknownFormat;
    }
    file.params[0] = static_cast<u8>(word);
    file.params[1] = static_cast<u8>(word >> 8);
    file.codec = kCodecAtrac3;
  } else if (tag == 0xFFFE) {
    // The last byte read below is payload byte 43, at chunk + 51, so this bound covers the sixteen
    // format bytes and both parameters.
    if (size <= 50) return kAtracErrorUnknownFormat;
    for (u32 i = 0; i < 16; ++i) {
      if (f.byte(chunk + 32 + i) != kAtrac3plusFormat[i]) return kAtracErrorUnknownFormat;
    }
    file.params[0] = static_cast<u8>(f.byte(chunk + 50));
    file.params[1] = static_cast<u8>(f.byte(chunk + 51));
    // Bits 2 to 4 hold the channel count as a signed 3-bit number: 0x28 gives 2, while 0x1C gives
    // 7, hence -1. A negative count never equals 1 or 2, so it is refused.
    i32 coded = (file.params[0] >> 2) & 7;
    if (coded >= 4) coded -= 8;
    if (coded != static_cast<i32>(channels)) return kAtracErrorUnknownFormat;
    file.codec = kCodecAtrac3plus;
  } else {
    return kAtracErrorUnknownFormat;
  }
  file.channels = static_cast<kelprun::u16>(channels);
  file.bytes_per_frame = static_cast<kelprun::u16>(f.u16_at(chunk + 20));
  return 0;
}

// The first loop found is kept and later smpl chunks are passed over. A loop count of zero is no
// error and leaves both points at -1.
u32 read_smpl(const GuestFileBytes& f, u64 chunk, u64 size, AtracFileInfo& file) {
  if (file.loop_start >= 0) return 0;
  if (size <= 30) return kAtracErrorUnknownFormat;
  if (f.u32_at(chunk + 36) == 0) return 0;
  if (size <= 50) return kAtracErrorSizeTooSmall;
  file.loop_start = static_cast<i32>(f.u32_at(chunk + 52));
  file.loop_end = static_cast<i32>(f.u32_at(chunk + 56));
  if (file.loop_start >= file.loop_end) return kAtracErrorBadData;
  return 0;
}

// The place of the first-sample offset depends on the chunk's size: none below 8 bytes, the second
// word for 8 to 11, the third from 12 on. Only the last form sets extended_fact, which makes
// finish_at_data shift the positions.
void read_fact(const GuestFileBytes& f, u64 chunk, u64 size, AtracFileInfo& file) {
  file.fact_samples = static_cast<i32>(f.u32_at(chunk + 8));
  if (size >= 12) {
    file.first_sample_offset = static_cast<i32>(f.u32_at(chunk + 16));
    file.extended_fact = true;
  } else if (size >= 8) {
    file.first_sample_offset = static_cast<i32>(f.u32_at(chunk + 12));
  }
}

// The data chunk ends the walk: where the frames lie, and the first sample's offset.
u32 finish_at_data(AtracFileInfo& file, u64 chunk, u64 padded) {
  // Clamped before the cast so that neither value turns negative: a size of 0xFFFFFFFF pads to
  // 0x100000000 and is stored as 0x7FFFFFFF.
  file.data_size = static_cast<i32>(std::min<u64>(padded, 0x7FFFFFFF));
  file.data_offset = static_cast<i32>(std::min<u64>(chunk + 8, 0x7FFFFFFF));
  // The walk ends here, so a fmt chunk that comes after the data is never seen and the file is
  // refused.
  if (file.codec == 0) return kAtracErrorUnknownFormat;
  if (file.first_sample_offset == 0) file.first_sample_offset = atrac_constants(file.codec).spf;
  if (file.codec == kCodecAtrac3plus && file.extended_fact) {
    // The offset and both loop points move together so that they stay on one scale: an offset of
    // 2232 becomes 2048, and a loop 10184..20184 becomes 10000..20000. The one-frame default set
    // above is shifted too.
    file.first_sample_offset -= 184;
    if (file.loop_start >= 0) {
      file.loop_start -= 184;
      file.loop_end -= 184;
    }
  }
  return file.codec;
}

}  // namespace

// A binary search, which relies on every shorter prefix of a readable range being readable too.
// With 40 readable bytes of 100 it tries 50, 25, 37, 43, 40 and 41 and returns 40; when not even
// the first byte is readable it returns 0.
u32 readable_length(const kelprun::GuestMemory& memory, u32 address, u32 size) {
  if (size == 0 || memory.in_range(address, size)) return size;
  u32 low = 0, high = size;  // low readable, high not
  while (high - low > 1) {
    const u32 middle = low + (high - low) / 2;
    if (memory.in_range(address, middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

u32 atrac_analyse_file(const kelprun::GuestMemory& memory, u32 buffer, u32 readable, AtracFileInfo& file) {
  file = AtracFileInfo{};
  const GuestFileBytes f{memory, buffer, readable};
  const u64 n = readable;
  u64 p = 0;
  for (;;) {
    if (p + 12 >= n) return kAtracErrorSizeTooSmall;
    if (!f.tag(p, "RIFF")) return kAtracErrorUnknownFormat;
    if (f.tag(p + 8, "WAVE")) break;
    // A RIFF form other than WAVE is skipped whole, padded to an even size: 5 counts as 6. As size
    // is at least 4 after the check, p grows by 12 or more each round and the loop ends.
    const u64 size = (static_cast<u64>(f.u32_at(p + 4)) + 1) & ~1ull;
    if (size < 4) return kAtracErrorUnknownFormat;
    p += 8 + size;
    if (p > n) return kAtracErrorSizeTooSmall;
  }
  for (u64 chunk = p + 12;;) {
    if (chunk + 8 > n) return kAtracErrorSizeTooSmall;
    const u64 size = f.u32_at(chunk + 4);
    const u64 padded = (size + 1) & ~1ull;
    // Tested before the size bound below, so a file whose data is only partly in the buffer is
    // accepted, as streaming needs. The other chunks must lie whole within the readable bytes.
    if (f.tag(chunk, "data")) return finish_at_data(file, chunk, padded);
    if (chunk + 8 + size > n) return kAtracErrorSizeTooSmall;
    u32 error = 0;
    if (f.tag(chunk, "fmt ")) {
      error = read_fmt(f, chunk, size, file);
    } else if (f.tag(chunk, "fact")) {
      if (size < 4) return kAtracErrorUnknownFormat;
      read_fact(f, chunk, size, file);
    } else if (f.tag(chunk, "smpl")) {
      error = read_smpl(f, chunk, size, file);
    }
    if (error != 0) return error;
    // Chunks with other tags are stepped over. Even an empty one moves the walk by 8 bytes, so it
    // cannot stand still.
    chunk += 8 + padded;
  }
}

}  // namespace talvok
