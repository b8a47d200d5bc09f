// The file check that the set-data calls log: a summary of a WAVE file and why it is not usable.
#include <algorithm>

#include "guest_file_bytes.h"
#include "kelprun/guest_memory.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u64;
using kelprun::u8;

u32 fail(AtracWaveSummary& s, u32 code, const char* text) {
  s.error = text;
  return code;
}

// What the chunks say beyond the summary itself. The loop and end samples depend on several
// chunks, so they are settled only after the walk.
struct Walk {
  bool fmt = false;
  bool data = false;
  u64 data_size = 0;
  i64 fact_samples = 0;
  i64 first_offset = 0;
  i64 correction = 0;
};

// at is the chunk's header, so the fields start at at + 8 and size leaves out those 8 bytes. A
// second fmt chunk is refused.
u32 read_fmt(const GuestFileBytes& b, u64 at, u64 size, AtracWaveSummary& s, Walk& w) {
  if (w.fmt) return fail(s, kAtracErrorUnknownFormat, "multiple fmt chunks");
  w.fmt = true;
  if (size < 32) return fail(s, kAtracErrorUnknownFormat, "fmt definition too small");
  const u32 tag = b.u16_at(at + 8);
  if (tag == 0xFFFE) {
    if (size < 52) return fail(s, kAtracErrorUnknownFormat, "fmt definition too small");
    s.codec = kCodecAtrac3plus;
  } else if (tag == 0x270) {
    s.codec = kCodecAtrac3;
  } else {
    return fail(s, kAtracErrorUnknownFormat, "invalid fmt magic");
  }
  s.channels = b.u16_at(at + 10);
  if (s.channels != 1 && s.channels != 2) return fail(s, kAtracErrorUnknownFormat, "unsupported channel count");
  if (b.u32_at(at + 12) != 44100) return fail(s, kAtracErrorUnknownFormat, "unsupported sample rate");
  s.bytes_per_frame = b.u16_at(at + 20);
  if (s.bytes_per_frame == 0) return fail(s, kAtracErrorUnknownFormat, "invalid bytes per frame");
  return 0;
}

u32 read_smpl(const GuestFileBytes& b, u64 at, u64 size, AtracWaveSummary& s) {
  if (size < 32) return fail(s, kAtracErrorUnknownFormat, "smpl chunk too small");
  const i64 loops = static_cast<kelprun::i32>(b.u32_at(at + 36));
  if (loops != 0 && size < 56) return fail(s, kAtracErrorUnknownFormat, "smpl chunk too small for loop");
  // The fixed part takes 36 bytes and each loop 24, so a 60-byte chunk has room for one loop and
  // an 84-byte chunk for two. Only the first loop is read.
  if (loops < 0 || loops > static_cast<i64>((size - 36) / 24)) return fail(s, kAtracErrorUnknownFormat, "bad loop count");
  if (loops == 0) return 0;
  s.loop_start = static_cast<kelprun::i32>(b.u32_at(at + 52));
  s.loop_end = static_cast<kelprun::i32>(b.u32_at(at + 56));
  if (s.loop_start >= s.loop_end) return fail(s, kAtracErrorBadData, "loop starts after it ends");
  return 0;
}

}  // namespace

u32 parse_atrac_wave(const kelprun::GuestMemory& memory, u32 buffer, u32 size, AtracWaveSummary& s) {
  s = AtracWaveSummary{};
  if (size < 72) return kAtracErrorSizeTooSmall;
  if (!memory.in_range(buffer, 1)) return 0x80000103;
  const GuestFileBytes b{memory, buffer, readable_length(memory, buffer, size)};
  if (!b.tag(0, "RIFF")) return fail(s, kAtracErrorUnknownFormat, "no RIFF header");
  u64 form = 0;
  // Steps over leading RIFF forms that are not WAVE. Each pass moves on by at least 8 bytes and
  // stops beyond size, so the loop ends.
  for (;;) {
    if (b.tag(form + 8, "WAVE")) break;
    const i64 form_size = static_cast<kelprun::i32>(b.u32_at(form + 4));
    if (form_size < 0) return fail(s, kAtracErrorSizeTooSmall, "too small for WAVE chunk");
    // Chunks are padded to an even length: a form_size of 11 puts the next form 20 bytes on.
    const u64 next = form + 8 + static_cast<u64>(form_size) + (form_size & 1);
    if (next > size) return fail(s, kAtracErrorSizeTooSmall, "too small for WAVE chunk");
    if (!b.tag(next, "RIFF")) return fail(s, kAtracErrorUnknownFormat, "RIFF chunk did not contain WAVE");
    form = next;
  }
  s.file_size = static_cast<u64>(b.u32_at(form + 4)) + 8;
  // The larger of the file's own size and the caller's, cut to what can be read from guest memory.
  const u64 limit = std::min<u64>(std::max<u64>(s.file_size, size), b.size);
  Walk w;
  for (u64 at = form + 12; at + 8 <= limit;) {
    const u64 chunk = b.u32_at(at + 4);
    const bool data = b.tag(at, "data");
    // The data chunk may run past the limit, since a streamed file is only partly in memory; any
    // other chunk that does so ends the walk.
    if (!data && at + 8 + chunk > limit) break;
    u32 error = 0;
    if (b.tag(at, "fmt ")) {
      error = read_fmt(b, at, chunk, s, w);
    } else if (b.tag(at, "smpl")) {
      error = read_smpl(b, at, chunk, s);
    } else if (b.tag(at, "fact")) {
      w.fact_samples = static_cast<kelprun::i32>(b.u32_at(at + 8));
      if (chunk >= 8) w.first_offset = static_cast<kelprun::i32>(b.u32_at(at + 12));
      if (chunk >= 12) w.correction = w.first_offset - static_cast<kelprun::i32>(b.u32_at(at + 16));
    } else if (data) {
      w.data = true;
      w.data_size = chunk;
      s.data_offset = at + 8;
      s.file_size = std::max<u64>(s.file_size, at + 8 + chunk);
      // The walk stops at data, so fmt, fact and smpl count only if they come before it.
      break;
    }
    if (error != 0) return error;
    at += 8 + chunk + (chunk & 1);
  }
  if (s.codec == 0) return fail(s, kAtracErrorUnknownFormat, "could not detect codec");
  if (!w.data) return fail(s, kAtracErrorSizeTooSmall, "no data chunk found");
  const i64 delay = atrac_constants(s.codec).delay;
  // Moves the loop points onto the decoder's scale, which includes its delay, before they are
  // compared with the end.
  if (s.loop_start >= 0 || s.loop_end >= 0) {
    s.loop_start += w.correction + delay;
    s.loop_end += w.correction + delay;
  }
  // 8192 fact samples give end sample 8191. Without them the end is derived from the data: 6
  // frames of 2048 samples, with delay 368 and first offset 2048, give 12288 - 368 - 2048 - 1 =
  // 9871.
  if (w.fact_samples > 0) {
    s.end_sample = w.fact_samples - 1;
  } else if (s.bytes_per_frame != 0) {
    s.end_sample = static_cast<i64>(w.data_size / s.bytes_per_frame) * atrac_constants(s.codec).spf - delay -
                   w.first_offset - 1;
  }
  // end_sample leaves out the first offset and delay that loop_end contains, so both are added for
  // the comparison.
  if (s.loop_end >= 0 && s.loop_end > w.first_offset + s.end_sample + delay) {
    return fail(s, kAtracErrorBadData, "loop after end of data");
  }
  return 0;
}

}  // namespace talvok
