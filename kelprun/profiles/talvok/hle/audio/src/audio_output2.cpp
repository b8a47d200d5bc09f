// The output2 stream: one reserve and a blocking output over a queue of two buffers.
#include <cstdio>

#include "audio_calls.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

constexpr u32 kMinSamples = 17;
constexpr u32 kMaxSamples = 4111;
// The stream takes a wider volume than the channels; the accumulator has room for it.
constexpr u32 kMaxVolume = 0xFFFFF;
// Must equal kOutput2WaitId in the mixer, or the threads waiting here would not be woken.
constexpr u32 kWaitId = 9;
constexpr u64 kOutputMicroseconds = 113;
constexpr u64 kFullQueueMicroseconds = 45;

u32 reserve_output2(u32 samples) {
  Output2Stream& stream = audio_state().output2;
  if (samples < kMinSamples || samples > kMaxSamples) return kAudioErrorOutput2SampleCount;
  if (stream.reserved) return kAudioErrorOutput2Reserved;
  // Starts from a fresh stream, so no volume, position or completion is carried over from an
  // earlier reserve.
  stream = Output2Stream{};
  stream.sample_count = samples;
  stream.reserved = true;
  return 0;
}

}  // namespace

void sce_audio_output2_reserve(Runtime&, AllegrexContext& ctx) {
  // The top bit is dropped before the range check: 0x80000400 counts as 1024 samples. The log line
  // shows the value as passed.
  const u32 result = reserve_output2(ctx.a0() & 0x7FFFFFFF);
  std::printf("[audio] reserve output2 samples=%d -> %s\n", static_cast<i32>(ctx.a0()),
              kelprun::format_hex32(result).c_str());
  ctx.v0() = result;
}

// Queues a buffer and waits until one has finished, unless a completion is free. From an empty
// queue, the first call uses the free completion and returns at once; the second fills the queue
// and sleeps until the first buffer has played; a call made while both places are taken is refused
// as busy.
void sce_audio_output2_output_blocking(Runtime& runtime, AllegrexContext& ctx) {
  AudioState& state = audio_state();
  Output2Stream& stream = state.output2;
  const u32 volume = ctx.a0(), buffer = ctx.a1();
  if (volume > kMaxVolume) {
    ctx.v0() = kAudioErrorVolume;
    return;
  }
  // Charged before the reserve check, so a refused call takes virtual time too.
  advance_virtual_time(stream.queued == 2 ? kFullQueueMicroseconds : kOutputMicroseconds);
  ++state.stats.output2_outputs;
  if (!stream.reserved) {
    ctx.v0() = kAudioErrorOutput2NotReserved;
    return;
  }
  if (stream.queued == 2) {
    ++state.stats.refused;
    ctx.v0() = kAudioErrorBusy;
    return;
  }
  // A null buffer queues nothing and has the result 0: it returns at once on an empty queue, and
  // otherwise waits for a completion like other calls.
  u32 result = 0;
  if (buffer != 0) {
    stream.left_volume = volume;
    stream.right_volume = volume;
    const bool was_empty = stream.queued == 0;
    if (was_empty) {
      stream.free_completion = true;
      stream.position = 0;
    }
    stream.queue[stream.queued++] = Output2Buffer{buffer, stream.sample_count};
    result = stream.sample_count;
    // A mix under way sets the next tick itself when it ends, and a busy channel means that the
    // timer already runs.
    if (was_empty && !state.mixing && !audio_channel_busy()) start_mix_timer();
  } else if (stream.queued == 0) {
    ctx.v0() = 0;
    return;
  }
  if (in_interrupt()) {
    ctx.v0() = kErrorInInterrupt;
    return;
  }
  if (stream.free_completion) {
    stream.free_completion = false;
    ctx.v0() = result;
    return;
  }
  // The result travels with the waiter, since a call with a null buffer must wake to 0 and the
  // others to their sample count.
  stream.waiting.push_back(Output2Waiter{static_cast<u32>(current_thread_id()), result});
  ++state.stats.waited;
  wait_hle(runtime, ctx, kWaitId);
}

}  // namespace talvok
