// One frame of an id: where it lies, its decoding, the position after it, the loop and the
// buffer bookkeeping of the streamed states; and the set-up that runs over the file first.
#include <algorithm>
#include <vector>

#include "atrac_engine_math.h"
#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"

namespace talvok {

namespace {

using kelprun::i64;
using kelprun::u8;

// A range test, so the three streamed states must keep adjacent values in this order.
bool streamed(u32 state) { return state >= kAtracStreamedWithoutLoop && state <= kAtracStreamedLoopWithTrailer; }

// Does nothing unless both ranges lie wholly in guest memory.
void copy_within_guest(kelprun::GuestMemory& memory, u32 from, u32 to, u64 bytes) {
  if (bytes == 0 || !memory.in_range(from, bytes) || !memory.in_range(to, bytes)) return;
  std::vector<u8> temporary(static_cast<std::size_t>(bytes));  // the ranges may overlap
  memory.copy_out(from, temporary);
  memory.copy_in(to, temporary);
}

void store_context_word(kelprun::GuestMemory& memory, u32 context, u32 offset, u32 value) {
  if (memory.in_range(context + offset, 4)) memory.store32(context + offset, value);
}

// Decodes the frame at `address` with the id's decoder: samples per channel, or -1.
int decode_frame(kelprun::GuestMemory& memory, u32 id, u32 address, u32 bpf) {
  AtracId& atrac = atrac_state().ids[id];
  Decoder* decoder = live_decoder(id);
  if (decoder == nullptr || bpf == 0 || !memory.in_range(address, bpf)) return -1;
  std::vector<u8> frame(bpf);
  memory.copy_out(address, frame);
  // Sized afresh before each decode, so the decoder has the full room whatever the last frame
  // left.
  atrac.samples.resize(kAtracSampleValues);
  const int n = decode_atrac_frame(*decoder, frame, atrac.output_channels, atrac.samples);
  record_decoded_frame(id, std::move(frame));
  return n;
}

// Runs after each frame decoded in a streamed state, discarded ones included, and moves the read
// position on by one frame. second_phase is 0 before the second buffer is used, 1 while frames
// come from it and 2 once it is used up.
void advance_buffers(kelprun::GuestMemory& memory, AtracContextInfo& info) {
  const AtracCodecConstants c = atrac_constants(info.codec);
  const i64 bpf = info.bytes_per_frame;
  info.buffered = narrow(static_cast<i64>(info.buffered) - bpf);
  if (info.second_phase == 1) {
    // Leaves the second buffer when no further whole frame fits after this one. With 1000 bytes
    // and frames of 384, offset 0 moves to 384 (768 fits), but from 384 the test is 1000 < 1152
    // and reading goes on at the main buffer's start.
    if (static_cast<i64>(info.second_buffer_size) < 2 * bpf + info.second_read_offset) {
      info.read_offset = 0;
      info.second_read_offset = 0;
      info.second_phase = 2;
    } else {
      info.second_read_offset = narrow(info.second_read_offset + bpf);
    }
  } else if (static_cast<i64>(info.buffer_size) < info.read_offset + 2 * bpf) {
    // The next frame would run past the buffer's end, so reading wraps to the start.
    info.read_offset = 0;
  } else {
    info.read_offset = narrow(info.read_offset + bpf);
  }
  if (info.state != kAtracStreamedLoopWithTrailer || info.second_phase != 0) return;
  // next_sample and loop_count were already updated by the decode step, so a jump back to the loop
  // start does not count as the loop being over.
  const bool loop_over = info.loop_end == 0 || (info.loop_count == 0 && info.loop_end < info.next_sample);
  const i64 trailer_at = bpf * (info.loop_end / c.spf + 1) + info.data_offset;
  if (!loop_over || info.current_offset < trailer_at) return;
  info.second_phase = 1;
  // The main buffer's leftover count is replaced: what can be read now is the second buffer alone.
  info.buffered = static_cast<i32>(info.second_buffer_size);
  info.second_read_offset = 0;
  // The part frame at the second buffer's end goes to the main buffer's start, where its remaining
  // bytes follow. atrac_stream_info gives the game the address just after it.
  const i64 tail = std::min<i64>(mod_or_zero(info.second_buffer_size, bpf), info.buffer_size);
  copy_within_guest(memory, info.second_buffer + info.second_buffer_size - static_cast<u32>(tail), info.buffer,
                    static_cast<u64>(tail));
}

}  // namespace

// Consumes one frame and updates `info` in place; the caller must write the record back. A
// discarded frame leaves `samples` and `finish` untouched, so callers set them beforehand.
u32 atrac_decode_step(kelprun::Runtime& runtime, u32 id, AtracContextInfo& info, u32 output, i32& samples,
                      u32& finish) {
  kelprun::GuestMemory& memory = runtime.memory;
  AtracState& state = atrac_state();
  const u32 context = state.ids[id].context;
  const AtracCodecConstants c = atrac_constants(info.codec);
  const i64 bpf = info.bytes_per_frame;
  // end_sample is the last valid sample itself, hence the strict comparison.
  if (static_cast<i64>(info.current_offset) + bpf > info.file_end || info.next_sample > info.end_sample) {
    finish = 1;
    return kAtracErrorAllDecoded;
  }
  const i32 n = atrac_next_frame_samples(info);
  // A whole frame must be present. In the halfway state `buffered` counts from data_offset, so the
  // sum is the file offset where the loaded data ends.
  if ((streamed(info.state) && info.buffered < bpf) ||
      (info.state == kAtracHalfwayBuffer &&
       static_cast<i64>(info.buffered) + info.data_offset < static_cast<i64>(info.current_offset) + bpf)) {
    finish = 0;
    return kAtracErrorNeedData;
  }
  u32 address;
  if (streamed(info.state)) {
    address = info.second_phase == 1 ? info.second_buffer + static_cast<u32>(info.second_read_offset)
                                     : info.buffer + static_cast<u32>(info.read_offset);
  } else {
    // Outside the streamed states the buffer mirrors the file from its first byte, so a file
    // offset indexes it directly.
    address = info.buffer + static_cast<u32>(info.current_offset);
  }
  store_context_word(memory, context, kAtracFrameAddressOffset, address);
  store_context_word(memory, context, kAtracOutputAddressOffset, output);
  if (!memory.in_range(address, 1)) return kAtracErrorFrame;
  // A frame of 0 bytes cannot be decoded: its divisions would have no meaning.
  const int decoded = bpf > 0 ? decode_frame(memory, id, address, static_cast<u32>(bpf)) : -1;
  // Nothing in `info` has moved yet, so the next call tries the same frame again.
  if (decoded < 0) {
    ++state.counters.frames_failed;
    finish = 0;
    store_context_word(memory, context, kAtracErrorOffset, kAtracInternalError);
    return kAtracErrorFrame;
  }
  AtracId& atrac = state.ids[id];
  for (const i16 value : atrac.samples) {
    state.counters.peak_sample = std::max(state.counters.peak_sample, std::abs(static_cast<i32>(value)));
  }
  store_context_word(memory, context, kAtracErrorOffset, 0);
  ++state.counters.frames_decoded;
  info.current_offset = narrow(info.current_offset + bpf);
  // A discarded frame moves the file and buffer positions but not next_sample, which already names
  // the first sample to be output.
  if (info.frames_to_discard != 0) {
    --info.frames_to_discard;
  } else {
    samples = n;
    // Finished when this frame reaches end_sample and no loop is left: with end_sample 5000 and
    // next_sample 4096, n is 905 and 5001 passes the end.
    finish = (info.end_sample < static_cast<i64>(info.next_sample) + n && info.loop_count == 0) ? 1 : 0;
    info.next_sample = narrow(static_cast<i64>(info.next_sample) + n);
    // Jumps back once the loop's last sample is out. The offset lies one or two frames before
    // loop_start, matching the frames to discard. A negative loop_count is not counted down, so it
    // loops without end.
    if (info.loop_end != 0 && info.loop_count != 0 && info.loop_end < info.next_sample) {
      info.current_offset = narrow(atrac_frame_offset(info, info.loop_start));
      info.frames_to_discard = (info.loop_start % c.spf) < c.delay ? 2 : 1;
      info.next_sample = info.loop_start;
      if (info.loop_count > 0) --info.loop_count;
    }
  }
  if (streamed(info.state)) advance_buffers(memory, info);
  return 0;
}

// Analyses the file, fills the id's record, creates the decoder and decodes the frames to discard,
// so that the first output call can start on a wanted frame.
u32 atrac_setup(kelprun::Runtime& runtime, u32 id, u32 buffer, u32 readable, u32 declared, i32 output_channels) {
  kelprun::GuestMemory& memory = runtime.memory;
  AtracState& state = atrac_state();
  AtracId& atrac = state.ids[id];
  AtracFileInfo file;
  const u32 r = memory.in_range(buffer, 1) ? readable_length(memory, buffer, readable) : 0;
  const u32 found = atrac_analyse_file(memory, buffer, r, file);
  if (found != kCodecAtrac3 && found != kCodecAtrac3plus) return found;
  // Read before it is filled: atrac_init_context relies on the codec in the record and does not
  // set it.
  AtracContextInfo info = read_context_info(memory, atrac.context);
  const u32 error = atrac_init_context(memory, atrac.context, info, file, buffer, r, declared);
  if (error != 0) {
    // The record is written back partly filled, but its state is still the earlier one, as both
    // errors come before the state is chosen.
    write_context_info(memory, atrac.context, info);
    return error;
  }
  atrac.output_channels = output_channels;
  create_decoder(id, info, info.codec == kCodecAtrac3 && file.params[0] != 0 ? 1 : 0);
  atrac.frames_decoded_at_setup = 0;
  u32 result = 0;
  while (info.frames_to_discard != 0) {
    i32 samples = 0;
    u32 finish = 0;
    const u8 before = info.frames_to_discard;
    result = atrac_decode_step(runtime, id, info, 0, samples, finish);
    // Frames that failed to decode count too; steps stopped by missing data or the end of the file
    // do not.
    if (result == 0 || result == kAtracErrorFrame) ++atrac.frames_decoded_at_setup;
    // A step that fails leaves the frames to discard as they were: stop there.
    if (result != 0 || info.frames_to_discard == before) break;
  }
  // This can write over the buffer's start, where discarded frames may lie, so it comes after they
  // are decoded.
  atrac_stream_start(memory, info);
  write_context_info(memory, atrac.context, info);
  return result;
}

}  // namespace talvok
