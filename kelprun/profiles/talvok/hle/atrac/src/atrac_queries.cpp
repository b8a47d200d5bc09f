// The ATRAC handlers that read or move an id's playback state without decoding for output.
#include <cstdio>
#include <string>

#include "atrac_call_support.h"
#include "atrac_calls.h"
#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::i64;
using kelprun::Runtime;

namespace {

// An id without a loop holds loop_end 0, so a stored end of 0 is never taken as a real loop.
bool has_loop(const AtracContextInfo& info) { return info.loop_end != 0; }

// File offset of the first byte after the frame that holds loop_end. The division gives that
// frame's index and the + 1 steps past it: with 2048 samples and 280 bytes a frame, loop_end 5000
// lies in frame 2, so the result is data_offset + 3 * 280 = data_offset + 840.
i64 second_buffer_offset(const AtracContextInfo& info) {
  return (static_cast<i64>(info.loop_end) / atrac_constants(info.codec).spf + 1) * info.bytes_per_frame +
         info.data_offset;
}

// Both reset handlers refuse an id in this condition, because the part of the file after the loop
// has no buffer yet.
bool needs_second_buffer(const AtracContextInfo& info) {
  return info.state == kAtracStreamedLoopWithTrailer && info.second_buffer == 0;
}

// Decodes the frames waiting to be discarded, one step each, stopping at the first that fails.
u32 discard_frames(Runtime& runtime, u32 id, AtracContextInfo& info, bool& decoded) {
  // The loop has no counter of its own: it relies on atrac_decode_step to lower frames_to_discard
  // through info or to return an error.
  while (info.frames_to_discard != 0) {
    i32 samples = 0;
    u32 finish = 0;
    const u32 result = atrac_decode_step(runtime, id, info, 0, samples, finish);
    // Set before the result is looked at, so a step that fails still counts as decoding when the
    // caller chooses its wait.
    decoded = true;
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace

void sce_atrac_set_loop_num(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info, false);
  // v0 is not set on this path, so the guest sees whatever checked_id left there. The same holds
  // for each handler here.
  if (id == nullptr) return;
  u32 result = kAtracErrorNoLoop;
  if (has_loop(info)) {
    info.loop_count = static_cast<i32>(ctx.a1());
    // info is a local copy of the context, so a change reaches guest memory only through this
    // write.
    write_context_info(runtime.memory, id->context, info);
    result = 0;
  }
  std::printf("[atrac] set loop num id %u to %d -> %s\n", id_number(id), static_cast<i32>(ctx.a1()), hex(result).c_str());
  ctx.v0() = result;
}

void sce_atrac_get_loop_status(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  if (checked_id(runtime, ctx, info, false) == nullptr) return;
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(info.loop_count));
  // With loop_count 0 the id still counts as looping until it has passed the loop end: for
  // loop_end 5000, next_sample 5000 gives 1 and 5001 gives 0. Any other count, negative ones
  // included, gives 1 while a loop exists.
  const bool looping = has_loop(info) && (info.loop_count != 0 || info.loop_end >= info.next_sample);
  put_out(runtime.memory, ctx.a2(), looping ? 1 : 0);
  ctx.v0() = 0;
}

void sce_atrac_get_internal_error_info(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info, false);
  if (id == nullptr) return;
  // Reads the error word straight from the guest context, not from info; a context outside guest
  // memory reports 0.
  const u32 word = runtime.memory.in_range(id->context + kAtracErrorOffset, 4)
                       ? runtime.memory.load32(id->context + kAtracErrorOffset)
                       : 0;
  put_out(runtime.memory, ctx.a1(), word);
  ctx.v0() = 0;
}

void sce_atrac_get_next_decode_position(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  if (checked_id(runtime, ctx, info, false) == nullptr) return;
  // Set before the address check, so an unusable out address returns 0 and skips the end-of-data
  // test.
  ctx.v0() = 0;
  if (!out_ok(runtime.memory, ctx.a1())) return;
  // Playback is over when the next sample lies past the end, or when less than one whole frame is
  // left in the file: with 280-byte frames, file_end 1740 and current_offset 1500 leave 240 bytes.
  // The out word is then not written.
  if (info.next_sample > info.end_sample ||
      static_cast<i64>(info.file_end) - info.current_offset < static_cast<i64>(info.bytes_per_frame)) {
    ctx.v0() = kAtracErrorAllDecoded;
    return;
  }
  // The guest counts from its first audible sample, so first_sample comes off: next_sample 4096
  // with first_sample 2416 is reported as 1680.
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(info.next_sample - info.first_sample));
}

void sce_atrac_get_next_sample(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  if (checked_id(runtime, ctx, info, false) == nullptr) return;
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(atrac_next_frame_samples(info)));
  ctx.v0() = 0;
}

void sce_atrac_get_remain_frame(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  // Unlike the next-sample query, an unusable out address is an error here, and it is found before
  // the count is worked out.
  if (!out_ok(runtime.memory, ctx.a1())) {
    ctx.v0() = kErrorOutArgument;
    return;
  }
  const i32 remain = atrac_remain_frames(info);
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(remain));
  if (atrac_state().trace) std::printf("[atrac] remain frame id %u -> %d\n", id_number(id), remain);
  ctx.v0() = 0;
}

void sce_atrac_get_second_buffer_info(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  if (!out_ok(runtime.memory, ctx.a1()) || !out_ok(runtime.memory, ctx.a2())) {
    ctx.v0() = kErrorOutArgument;
    return;
  }
  // Both stay 0 for an id in another state, and the two zeros are still written to the guest along
  // with the error.
  i64 offset = 0, size = 0;
  u32 result = kAtracErrorNoSecondBuffer;
  if (info.state == kAtracStreamedLoopWithTrailer) {
    offset = second_buffer_offset(info);
    // All that follows the loop's last frame up to the end of the file.
    size = static_cast<i64>(info.file_end) - offset;
    result = 0;
  }
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(offset));
  put_out(runtime.memory, ctx.a2(), static_cast<u32>(size));
  std::printf("[atrac] second buffer info id %u: file offset %lld, %lld bytes -> %s\n", id_number(id),
              static_cast<long long>(offset), static_cast<long long>(size), hex(result).c_str());
  ctx.v0() = result;
}

void sce_atrac_set_second_buffer(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  const u32 buffer = ctx.a1(), size = ctx.a2();
  const i64 needed = static_cast<i64>(info.file_end) - second_buffer_offset(info);
  u32 result = 0;
  // A buffer is too small only if it holds neither three frames nor the whole remainder. With
  // 280-byte frames and 500 bytes needed, 500 is accepted although it is below 840, while 400 is
  // refused. This comes before the state check, so a small size gives the size error in other
  // states too.
  if (static_cast<i64>(size) < 3 * static_cast<i64>(info.bytes_per_frame) && static_cast<i64>(size) < needed) {
    result = kAtracErrorSizeTooSmall;
  } else if (info.state != kAtracStreamedLoopWithTrailer) {
    result = kAtracErrorNoSecondBuffer;
  } else {
    info.second_buffer = buffer;
    info.second_buffer_size = size;
    // A new buffer is read from its start, whatever was consumed of an earlier one.
    info.second_read_offset = 0;
    write_context_info(runtime.memory, id->context, info);
  }
  std::printf("[atrac] set second buffer id %u buffer %s size %u -> %s\n", id_number(id), hex(buffer).c_str(), size,
              hex(result).c_str());
  ctx.v0() = result;
}

void sce_atrac_get_sound_sample(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  // Positions are given relative to first_sample: an end of 10607 with first_sample 2416 gives
  // 8191. Without a loop both loop words are -1, which the guest reads as 0xFFFFFFFF.
  const i64 end = static_cast<i64>(info.end_sample) - info.first_sample;
  const i64 start = has_loop(info) ? static_cast<i64>(info.loop_start) - info.first_sample : -1;
  const i64 stop = has_loop(info) ? static_cast<i64>(info.loop_end) - info.first_sample : -1;
  put_out(runtime.memory, ctx.a1(), static_cast<u32>(end));
  put_out(runtime.memory, ctx.a2(), static_cast<u32>(start));
  put_out(runtime.memory, ctx.a3(), static_cast<u32>(stop));
  std::printf("[atrac] sound sample id %u: end %lld, loop %lld..%lld\n", id_number(id), static_cast<long long>(end),
              static_cast<long long>(start), static_cast<long long>(stop));
  ctx.v0() = 0;
}

void sce_atrac_get_stream_data_info(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  // These defaults are the answer for a fully loaded file: the buffer itself, with nothing to
  // write.
  u32 address = info.buffer, bytes = 0, offset = 0;
  if (info.state == kAtracHalfwayBuffer) {
    // A halfway buffer is laid out like the file, so one number serves as buffer position and file
    // offset. With data_offset 100, buffered 560 and file_end 1780, the guest is told to write
    // 1120 bytes at buffer + 660 from file offset 660.
    const i64 h = static_cast<i64>(info.data_offset) + info.buffered;
    address = info.buffer + static_cast<u32>(h);
    bytes = static_cast<u32>(static_cast<i64>(info.file_end) - h);
    offset = static_cast<u32>(h);
  } else if (info.state != kAtracAllDataLoaded) {
    atrac_stream_info(info, address, bytes, offset);
  }
  put_out(runtime.memory, ctx.a1(), address);
  put_out(runtime.memory, ctx.a2(), bytes);
  put_out(runtime.memory, ctx.a3(), offset);
  if (atrac_state().trace) {
    std::printf("[atrac] stream data info id %u: write %u bytes at %s from file offset %u\n", id_number(id), bytes,
                hex(address).c_str(), offset);
  }
  ctx.v0() = 0;
}

void sce_atrac_add_stream_data(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  const u32 bytes = ctx.a1();
  u32 result = 0;
  if (info.state == kAtracAllDataLoaded) {
    result = kAtracErrorAllLoaded;
  } else {
    // Summed in 64 bits, as bytes is any 32-bit value from the guest and could wrap a narrower
    // sum.
    const i64 reached = static_cast<i64>(info.data_offset) + info.buffered + bytes;
    // Only a halfway buffer is held to the file's end; in the streamed states the count is taken
    // as given.
    if (info.state == kAtracHalfwayBuffer && reached > info.file_end) {
      result = kAtracErrorAddTooMuch;
    } else {
      // Landing exactly on the end completes the load. With data_offset 100, buffered 560 and
      // file_end 1780, adding 1120 bytes does so, and 1121 would have been refused.
      if (info.state == kAtracHalfwayBuffer && reached == info.file_end) info.state = kAtracAllDataLoaded;
      info.buffered = static_cast<i32>(static_cast<i64>(info.buffered) + bytes);
      ++atrac_state().counters.stream_adds;
      atrac_state().counters.stream_bytes += bytes;
      write_context_info(runtime.memory, id->context, info);
    }
  }
  if (atrac_state().trace) {
    std::printf("[atrac] add stream data id %u: %u bytes -> %s\n", id_number(id), bytes, hex(result).c_str());
  }
  ctx.v0() = result;
}

void sce_atrac_get_buffer_info_for_resetting(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  const u32 out = ctx.a2();
  const i64 sample = static_cast<i32>(ctx.a1());
  if (!runtime.memory.in_range(out, 32)) {
    ctx.v0() = kErrorOutArgument;
    return;
  }
  AtracResetInfo words;
  // Starts from the guest's present bytes, so that a refusal, which still reaches the copy back
  // below, leaves them as they were.
  runtime.memory.copy_out(out, std::span<kelprun::u8>(reinterpret_cast<kelprun::u8*>(&words), sizeof words));
  u32 result = 0;
  bool decoded = false;
  if (needs_second_buffer(info)) {
    result = kAtracErrorSecondBufferNeeded;
  } else if (sample + info.first_sample > info.end_sample) {
    result = kAtracErrorBadSample;
  } else {
    // Must come before the discard, which hands info to the decode step and may move the position
    // these words are worked out from.
    words = atrac_reset_info(info, sample + info.first_sample);
    result = discard_frames(runtime, id_number(id), info, decoded);
    // Written even after a failed discard, so the context keeps the progress of the steps that did
    // run.
    write_context_info(runtime.memory, id->context, info);
  }
  runtime.memory.copy_in(out, std::span<const kelprun::u8>(reinterpret_cast<const kelprun::u8*>(&words), sizeof words));
  std::printf("[atrac] buffer info for resetting id %u to sample %lld: write %u..%u bytes at %s from file offset %u -> %s\n",
              id_number(id), static_cast<long long>(sample), words.minimum, words.writable,
              hex(words.write_address).c_str(), words.file_offset, hex(result).c_str());
  ctx.v0() = result;
  if (decoded) wait_for(runtime, ctx, 300);
}

void sce_atrac_reset_play_position(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info);
  if (id == nullptr) return;
  const i64 sample = static_cast<i32>(ctx.a1());
  const u32 first = ctx.a2(), second = ctx.a3();
  u32 result = 0;
  bool decoded = false;
  if (needs_second_buffer(info)) {
    result = kAtracErrorSecondBufferNeeded;
  } else if (sample + info.first_sample > info.end_sample) {
    result = kAtracErrorBadSample;
  } else {
    // The discard needs the position that atrac_reset sets up in info, and runs only if the reset
    // was accepted.
    result = atrac_reset(runtime.memory, id->context, info, sample + info.first_sample, first, second);
    if (result == 0) result = discard_frames(runtime, id_number(id), info, decoded);
    write_context_info(runtime.memory, id->context, info);
  }
  std::printf("[atrac] reset play position id %u to sample %lld (%u and %u bytes written) -> %s\n", id_number(id),
              static_cast<long long>(sample), first, second, hex(result).c_str());
  ctx.v0() = result;
  // A success costs the full wait, a failure after at least one decode step a short one, and a
  // refusal before any decoding none.
  if (result == 0) {
    wait_for(runtime, ctx, 3000);
  } else if (decoded) {
    wait_for(runtime, ctx, 200);
  }
}

}  // namespace talvok
