// The stream buffer engine: an id's info record from a file, frame offsets, the remaining
// frames, where the game writes next, and repositioning.
#include <algorithm>
#include <vector>

#include "atrac_engine_math.h"
#include "kelprun/guest_memory.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u64;
using kelprun::u8;

// The same range test as in atrac_decode.cpp; the two must agree on which states use read_offset.
bool streamed(u32 state) { return state >= kAtracStreamedWithoutLoop && state <= kAtracStreamedLoopWithTrailer; }

struct Atrac3Param {
  u32 bpf, first_param, value;
};
// Frame size and first parameter together pick a row: 192 bytes appears twice, and only
// first_param tells 11 from 14.
constexpr Atrac3Param kAtrac3Params[] = {{384, 0, 4}, {304, 0, 6}, {192, 1, 11}, {192, 0, 14}, {152, 0, 15}};

void store_codec_params(kelprun::GuestMemory& memory, u32 context, const AtracContextInfo& info,
                        const AtracFileInfo& file) {
  if (!memory.in_range(context, 52)) return;  // through the word at +48
  if (info.codec == kCodecAtrac3) {
    for (const Atrac3Param& row : kAtrac3Params) {
      if (row.bpf != info.bytes_per_frame || row.first_param != file.params[0]) continue;
      memory.store8(context + 40, row.value);
      for (u32 i = 41; i <= 43; ++i) memory.store8(context + i, 0);
      return;
    }
    // Without a matching row the guest's bytes keep their old values.
    return;
  }
  memory.store8(context + 40, file.params[0]);
  memory.store8(context + 41, file.params[1]);
  memory.store32(context + 48, 0);
}

// E: the file offset after the loop's last frame.
i64 loop_end_offset(const AtracContextInfo& info) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  // With loop_end 5000, 1024 samples and 384 bytes a frame and data at 96, the last loop frame is
  // number 4, so the offset is 384 * 5 + 96 = 2016.
  return static_cast<i64>(info.bytes_per_frame) * (info.loop_end / c.spf + 1) + info.data_offset;
}

// Must use the same test as atrac_frame_offset, which starts that many frames early.
i64 frames_to_skip_after(const AtracContextInfo& info, i64 sample) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  return (sample % c.spf) < c.delay ? 2 : 1;
}

i64 whole_frames(i64 bytes, i64 bpf) { return bytes - mod_or_zero(bytes, bpf); }

}  // namespace

// Samples per frame, the matching shift and the decoder delay. The first must equal 1 << shift, as
// callers both divide and shift. Any codec but ATRAC3plus gets the ATRAC3 values.
AtracCodecConstants atrac_constants(u32 codec) {
  return codec == kCodecAtrac3plus ? AtracCodecConstants{2048, 11, 368} : AtracCodecConstants{1024, 10, 69};
}

// Where decoding must start so that `sample` comes out right after the frames to discard. For
// ATRAC3 with 384 bytes a frame, sample 5000 lies in frame 4 at position 904, so k is 3 * 384 =
// 1152, one frame early. Sample 4100 is at position 4, within the delay of 69, so k is 768, two
// frames early.
i64 atrac_frame_offset(const AtracContextInfo& info, i64 sample) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  i64 k = (sample / c.spf - 1) * info.bytes_per_frame;
  if (sample % c.spf < c.delay && k != 0) k -= info.bytes_per_frame;
  return info.data_offset + k;
}

i32 atrac_next_frame_samples(const AtracContextInfo& info) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  const i64 next = info.next_sample;
  // Runs from next_sample to the end of its frame, less what lies past end_sample: from 4096 with
  // end_sample 5000 that is 1024 - 0 - 119 = 905.
  const i64 n = c.spf - (next % c.spf) - std::max<i64>(0, (next | (c.spf - 1)) - info.end_sample);
  return n > 0 ? narrow(n) : 0;
}

u32 atrac_init_context(kelprun::GuestMemory& memory, u32 context, AtracContextInfo& info,
                       const AtracFileInfo& file, u32 buffer, u32 readable, u32 declared) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  info.channels = static_cast<u8>(file.channels);
  info.bytes_per_frame = file.bytes_per_frame;
  // The sample positions in the record include the decoder delay; the loop bounds below get the
  // same shift, so they can be compared directly.
  const i64 first = static_cast<i64>(file.first_sample_offset) + c.delay;
  info.first_sample = narrow(first);
  info.next_sample = info.first_sample;
  // Whole frames before the first sample: an offset of 1024 plus 69 gives 1093 >> 10 = 1. The
  // clamp keeps it within the 8-bit field.
  info.frames_to_discard = static_cast<u8>(std::clamp<i64>(first >> c.shift, 0, 255));
  info.loop_count = 0;
  // Without a sample count in the file, the length is taken from the number of whole frames in the
  // data.
  const i64 total = file.fact_samples != 0 ? static_cast<i64>(file.fact_samples) + first
                                           : div_or_zero(file.data_size, file.bytes_per_frame) << c.shift;
  info.end_sample = narrow(total - 1);
  const bool loop = file.loop_start >= 0;
  info.loop_start = loop ? narrow(static_cast<i64>(file.loop_start) + c.delay) : 0;
  // A loop_end of 0 stands for "no loop" in the decode step.
  info.loop_end = loop ? narrow(static_cast<i64>(file.loop_end) + c.delay) : 0;
  info.data_offset = file.data_offset;
  info.current_offset = file.data_offset;
  info.read_offset = file.data_offset;
  const i64 file_end = static_cast<i64>(file.data_offset) + file.data_size;
  info.file_end = narrow(file_end);
  // Counts audio data only, so the file's header is taken off.
  info.buffered = narrow(static_cast<i64>(readable) - file.data_offset);
  info.buffer = buffer;
  info.buffer_size = declared;
  info.second_phase = 0;
  // Refuses a buffer below one frame, a loop past the end, and data that stops before the last
  // sample's frame begins: end_sample 5000 at 384 bytes a frame needs more than 1536 bytes.
  if (declared < info.bytes_per_frame || info.end_sample < info.loop_end ||
      static_cast<i64>(info.bytes_per_frame) * (info.end_sample >> c.shift) >= file.data_size) {
    return kAtracErrorBadData;
  }
  // A buffer too small for the whole file means streaming, and that needs two whole frames to
  // start with.
  if (static_cast<i64>(declared) < file_end) {
    if (info.buffered < 2 * static_cast<i64>(info.bytes_per_frame)) return kAtracErrorSizeTooSmall;
    // The loop ends before the last sample, so a trailer follows it in the file.
    if (loop && total != static_cast<i64>(info.loop_end) + 1) {
      info.state = kAtracStreamedLoopWithTrailer;
      // Data past the loop is not counted as buffered, apart from one byte: for loop_end 5000 and
      // 384 bytes a frame the cap is 1921.
      const i64 through_loop = static_cast<i64>(info.bytes_per_frame) * (info.loop_end / c.spf + 1) + 1;
      if (through_loop < info.buffered) info.buffered = narrow(through_loop);
      info.second_read_offset = 0;
      info.second_buffer = 0;
      info.second_buffer_size = 0;
    } else {
      info.state = loop ? kAtracStreamedLoopFromEnd : kAtracStreamedWithoutLoop;
    }
  } else {
    // The whole file fits: the state only depends on whether all of it has arrived.
    info.state = static_cast<i64>(readable) < file_end ? kAtracHalfwayBuffer : kAtracAllDataLoaded;
  }
  store_codec_params(memory, context, info, file);
  return 0;
}

// Prepares the buffer for its first wrap. With 4096 bytes, read_offset 96 and frames of 384, 4000
// bytes remain and the last 160 are only part of a frame. They are copied to the start, and
// atrac_stream_info then has the game write from offset 160, which completes the frame there.
void atrac_stream_start(kelprun::GuestMemory& memory, const AtracContextInfo& info) {
  if (!streamed(info.state)) return;
  const i64 d = static_cast<i64>(info.buffer_size) - info.read_offset;
  const i64 p = mod_or_zero(d, info.bytes_per_frame);
  if (info.buffered >= d - p && p > 0) {
    const u32 from = info.buffer + info.buffer_size - static_cast<u32>(p);
    if (memory.in_range(from, static_cast<u64>(p)) && memory.in_range(info.buffer, static_cast<u64>(p))) {
      std::vector<u8> bytes(static_cast<std::size_t>(p));
      memory.copy_out(from, bytes);
      memory.copy_in(info.buffer, bytes);
    }
  } else if (info.buffered < d - p && memory.in_range(info.buffer, 128)) {
    memory.zero(info.buffer, 128);
  }
}

// Counts the frames that can still be output from the buffered bytes, which may cover several
// passes of the loop. e is the loop's end, l the bytes of one pass, b the end of the buffered data
// as if the file ran straight on, and h what lies beyond e.
i32 atrac_loop_remain_frames(const AtracContextInfo& info) {
  const i64 bpf = info.bytes_per_frame;
  const AtracCodecConstants c = atrac_constants(info.codec);
  const i64 e = loop_end_offset(info);
  const i64 l = e - atrac_frame_offset(info, info.loop_start);
  const i64 b = static_cast<i64>(info.current_offset) + info.buffered;
  const i64 h = b - e;
  i64 f;
  if (e < b) {
    const i64 m = (info.loop_start % c.spf) < c.delay ? 2 : 1;
    // Each further pass gives up m frames to the discard after the jump. With 10 frames a pass, m
    // = 1, 2 frames left to the loop's end and 12 beyond it, this is 9 * 1 + 2 = 11, and the 2
    // left over add 1 more.
    f = (div_or_zero(l, bpf) - m) * div_or_zero(h, l) + div_or_zero(e - info.current_offset, bpf);
    if (bpf * m < mod_or_zero(h, l)) f += div_or_zero(mod_or_zero(h, l), bpf) - m;
  } else {
    f = div_or_zero(info.buffered, bpf);
  }
  // The buffer already covers every pass still to come. A negative loop_count has no last pass, so
  // it does not get here.
  if (info.loop_count >= 0 && e <= b && div_or_zero(h, l) >= info.loop_count) return -3;
  return narrow(std::max<i64>(f - info.frames_to_discard, 0));
}

// A negative result is a code, not a count: -1 when the whole file is loaded, -2 when the rest of
// it is buffered, -3 when the remaining loop passes are.
i32 atrac_remain_frames(const AtracContextInfo& info) {
  const i64 bpf = info.bytes_per_frame;
  const i64 discard = info.frames_to_discard;
  const bool past_loop = info.next_sample > info.loop_end;
  switch (info.state) {
    case kAtracAllDataLoaded:
      return -1;
    case kAtracHalfwayBuffer: {
      const i64 ahead = static_cast<i64>(info.data_offset) + info.buffered - info.current_offset;
      return info.current_offset < static_cast<i64>(info.data_offset) + info.buffered
                 ? narrow(std::max<i64>(div_or_zero(ahead, bpf) - discard, 0))
                 : 0;
    }
    case kAtracStreamedWithoutLoop:
    case kAtracStreamedLoopWithTrailer:
      if (info.state == kAtracStreamedWithoutLoop || past_loop) {
        return info.buffered < static_cast<i64>(info.file_end) - info.current_offset
                   ? narrow(std::max<i64>(div_or_zero(info.buffered, bpf) - discard, 0))
                   : -2;
      }
      return atrac_loop_remain_frames(info);
    case kAtracStreamedLoopFromEnd:
      return atrac_loop_remain_frames(info);
    default:
      return info.state >= 7 ? static_cast<i32>(kAtracErrorBadId) : 0;
  }
}

// Tells the game where to write next, how many bytes fit there in one piece and which file offset
// they come from. Changes nothing in the record.
void atrac_stream_info(const AtracContextInfo& info, u32& write_address, u32& writable, u32& file_offset) {
  const i64 bpf = info.bytes_per_frame;
  const i64 size = info.buffer_size;
  const bool past_loop = info.next_sample > info.loop_end;
  // While the second buffer is being read, the main buffer will next be read from its start.
  const i64 r = info.second_phase == 1 ? 0 : info.read_offset;
  i64 c = info.buffered;
  if (past_loop && info.second_phase == 1) {
    const i64 s = info.second_buffer_size, q = info.second_read_offset;
    const i64 s2 = q < s ? s - mod_or_zero(s - q, bpf) : s;
    // Takes the whole frames left in the second buffer off the count, leaving what is already in
    // the main buffer.
    c = q > s2 ? 0 : (s2 - q < info.buffered ? info.buffered - (s2 - q) : 0);
  }
  const i64 f = size > r ? size - mod_or_zero(size - r, bpf) : size;
  // f is where the last whole frame ends. With 4096 bytes, r 96 and frames of 384, f is 3936: 1000
  // buffered bytes leave 2840 up to f, while 3900 have wrapped and leave the 36 before the read
  // position.
  i64 w = r + c < f ? f - r - c : f - c;
  if (w < 0) w = 0;
  const i64 g = atrac_frame_offset(info, info.loop_start);
  const i64 e = loop_end_offset(info);
  const i64 x = static_cast<i64>(info.current_offset) + info.buffered;
  i64 bytes = 0, offset = 0;
  if (info.state == kAtracStreamedWithoutLoop || (info.state == kAtracStreamedLoopWithTrailer && past_loop)) {
    const i64 remaining = static_cast<i64>(info.file_end) - x;
    bytes = w < remaining ? w : std::max<i64>(remaining, 0);
    offset = x < info.file_end ? x : 0;
    // With the whole file read, state 4 points the game at the buffer's start.
    if (info.state == kAtracStreamedWithoutLoop && x >= info.file_end) {
      write_address = info.buffer;
      writable = static_cast<u32>(bytes);
      file_offset = static_cast<u32>(offset);
      return;
    }
  } else {
    const i64 loop_length = e - g;
    // Stops at the loop's end, so that one write does not straddle the jump in the file. With g
    // 480, e 2016 and x 2400, the offset is 480 + 384 = 864 and at most 1152 bytes are asked for.
    bytes = std::min(w, x >= e ? loop_length - mod_or_zero(x - e, loop_length) : e - x);
    offset = x >= e ? g + mod_or_zero(x - e, loop_length) : x;
  }
  i64 at;
  if (info.state == kAtracStreamedLoopWithTrailer && past_loop && info.second_phase == 1) {
    const i64 f2 = whole_frames(size, bpf);
    at = f2 <= c ? c - f2 : c;
  } else {
    // Data that runs past the last whole frame continues at the buffer's start, so the write
    // position wraps in the same way.
    const i64 f3 = size > info.read_offset ? size - mod_or_zero(size - info.read_offset, bpf) : size;
    const i64 y = static_cast<i64>(info.buffered) + info.read_offset;
    at = f3 <= y ? y - f3 : y;
  }
  write_address = info.buffer + static_cast<u32>(at);
  writable = static_cast<u32>(std::max<i64>(bytes, 0));
  file_offset = static_cast<u32>(offset);
}

// Works out what the game must load before playback can move to sample `s`, without changing the
// record. The second half of the result stays at zero bytes in every state.
AtracResetInfo atrac_reset_info(const AtracContextInfo& info, i64 s) {
  const AtracCodecConstants cc = atrac_constants(info.codec);
  const i64 bpf = info.bytes_per_frame;
  AtracResetInfo r{info.buffer, 0, 0, 0, info.buffer, 0, 0, 0};
  const i64 whole = whole_frames(info.buffer_size, bpf);
  // The target frame plus the one or two frames discarded before it.
  const i64 m = (s % cc.spf) < cc.delay ? bpf * 3 : bpf * 2;
  const i64 k = atrac_frame_offset(info, s);
  const auto put = [&r](i64 offset, i64 writable, i64 minimum) {
    r.file_offset = static_cast<u32>(offset);
    r.writable = static_cast<u32>(std::max<i64>(writable, 0));
    r.minimum = static_cast<u32>(std::max<i64>(minimum, 0));
  };
  switch (info.state) {
    case kAtracHalfwayBuffer: {
      // The file is loaded in order, so loading goes on where it stopped. The minimum reaches the
      // end of the target's frame: for sample 5000, 384 bytes a frame and 1000 buffered, 1920 -
      // 1000 = 920.
      const i64 at = static_cast<i64>(info.data_offset) + info.buffered;
      r.write_address = info.buffer + static_cast<u32>(at);
      put(at, static_cast<i64>(info.file_end) - at, (s / cc.spf + 1) * bpf - info.buffered);
      return r;
    }
    case kAtracStreamedWithoutLoop:
    case kAtracStreamedLoopFromEnd:
      put(k, std::min(whole, static_cast<i64>(info.file_end) - k), m);
      return r;
    case kAtracStreamedLoopWithTrailer: {
      const i64 e = loop_end_offset(info);
      if (k < e - 1) {
        // Inside the loop neither limit goes past the loop's end.
        put(k, std::min(e - k, whole), std::min(e - k, m));
        return r;
      }
      const i64 second = info.second_buffer_size;
      // The second buffer holds the file from e on; n is where its whole frames end.
      const i64 n = e + second - mod_or_zero(second, bpf);
      if (k < n - 1) {
        if (e + second < info.file_end) {
          // The target lies in the second buffer, so the main buffer is loaded from n and the
          // minimum shrinks by the bytes the second buffer supplies.
          put(n, std::min(whole, static_cast<i64>(info.file_end) - n), m - n + k);
        } else {
          put(0, 0, 0);
        }
      } else {
        put(k, std::min(whole, static_cast<i64>(info.file_end) - k), m);
      }
      return r;
    }
    default:
      return r;
  }
}

// Moves playback to sample `s` after the game has loaded `b` bytes into the main buffer and `c`
// into the second.
u32 atrac_reset(kelprun::GuestMemory& memory, u32 context, AtracContextInfo& info, i64 s, u32 b, u32 c) {
  // Taken before the record changes, since the limits depend on the old state and fill. Both
  // refusals leave the record untouched. The second limits are 0, so a nonzero `c` is refused.
  const AtracResetInfo reset = atrac_reset_info(info, s);
  if (b < reset.minimum || b > reset.writable) return kAtracErrorBadFirstReset;
  if (c < reset.second_minimum || c > reset.second_writable) return kAtracErrorBadSecondReset;
  const i64 old_buffered = info.buffered;
  info.next_sample = narrow(s);
  // Repositioning also ends any looping.
  info.loop_count = 0;
  info.frames_to_discard = static_cast<u8>(frames_to_skip_after(info, s));
  info.current_offset = narrow(atrac_frame_offset(info, s));
  // The error word is set even though the reset succeeds; the next frame decoded clears it.
  if (memory.in_range(context + kAtracErrorOffset, 4)) memory.store32(context + kAtracErrorOffset, kAtracInternalError);
  switch (info.state) {
    case kAtracHalfwayBuffer:
      info.buffered = narrow(old_buffered + b);
      // The state changes once the new bytes reach the file's end; from then on
      // atrac_remain_frames gives -1.
      if (static_cast<i64>(b) + old_buffered + info.data_offset >= info.file_end) info.state = kAtracAllDataLoaded;
      break;
    case kAtracStreamedWithoutLoop:
    case kAtracStreamedLoopFromEnd:
      // The game has refilled the buffer from its start, so the old contents no longer count.
      info.buffered = static_cast<i32>(b);
      info.second_phase = 0;
      info.read_offset = 0;
      break;
    case kAtracStreamedLoopWithTrailer: {
      const i64 e = loop_end_offset(info);
      const i64 second = info.second_buffer_size;
      const i64 l2 = second + e - mod_or_zero(second, info.bytes_per_frame);
      // The target lies in the second buffer: reading resumes there, and `buffered` is the rest of
      // its whole frames plus the `b` new bytes.
      if (info.current_offset >= e && info.current_offset < l2) {
        info.second_read_offset = narrow(info.current_offset - e);
        info.buffered = narrow(l2 + b - info.current_offset);
        info.second_phase = 1;
      } else {
        info.read_offset = 0;
        info.buffered = static_cast<i32>(b);
        // Past the loop the phase is 2, which keeps advance_buffers from switching to the second
        // buffer; inside the loop it is 0, so the switch can still come.
        info.second_phase = info.current_offset >= e ? 2 : 0;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

}  // namespace talvok
