// The eight output channels: reserving, queuing blocks and the blocking output calls.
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

// 0xFFC0 is 65472, or 1023 blocks of 64 samples: the largest multiple of 64 that fits in 16 bits.
constexpr u32 kMaxChannelSamples = 0xFFC0;
constexpr u32 kMaxVolume = 0xFFFF;
constexpr u64 kOutputCallMicroseconds = 113;

bool any_channel_busy(const AudioState& state) {
  for (const AudioChannel& channel : state.channels) {
    // A non-zero block address is the mark of a busy channel; mix_channel sets it back to 0 when
    // the block has played out.
    if (channel.block_address != 0) return true;
  }
  return false;
}

// Returns the channel number, or an error code. A negative request picks a free channel from the
// highest number down, and that search comes before the sample count and format are checked, so a
// full set of channels is reported first.
u32 reserve_channel(i32 requested, u32 samples, u32 format) {
  AudioState& state = audio_state();
  i32 number = requested;
  if (number < 0) {
    number = -1;
    for (i32 i = kAudioChannels - 1; i >= 0; --i) {
      const AudioChannel& channel = state.channels[i];
      if (channel.sample_count == 0 && channel.block_address == 0) {
        number = i;
        break;
      }
    }
    if (number < 0) return kAudioErrorNoFreeChannel;
  }
  if (static_cast<u32>(number) >= kAudioChannels || state.channels[number].reserved) {
    return kAudioErrorBadChannel;
  }
  // The mixer takes a block in steps of kMixBlockSamples, so a count must divide evenly: 1024
  // passes, 100 leaves 36 over and is refused.
  if (samples == 0 || samples % kMixBlockSamples != 0 || samples > kMaxChannelSamples) {
    return kAudioErrorSampleCount;
  }
  if ((format & ~kAudioFormatMono) != 0) return kAudioErrorFormat;
  AudioChannel& channel = state.channels[number];
  channel.sample_count = samples;
  channel.format = format;
  channel.reserved = true;
  // The channel is silent until an output call brings a volume that is not negative.
  channel.left_volume = 0;
  channel.right_volume = 0;
  return static_cast<u32>(number);
}

}  // namespace

void sce_audio_ch_reserve(Runtime&, AllegrexContext& ctx) {
  const i32 requested = static_cast<i32>(ctx.a0());
  const u32 samples = ctx.a1(), format = ctx.a2();
  const u32 result = reserve_channel(requested, samples, format);
  AudioStatistics& stats = audio_state().stats;
  ++stats.reserves;
  // Channel numbers lie below kAudioChannels, so a larger result is an error code.
  if (result >= kAudioChannels) ++stats.failed_reserves;
  std::printf("[audio] reserve channel %d samples=%d format=%s -> %s\n", requested,
              static_cast<i32>(samples), kelprun::format_hex32(format).c_str(),
              kelprun::format_hex32(result).c_str());
  ctx.v0() = result;
}

void sce_audio_output_blocking(Runtime& runtime, AllegrexContext& ctx) {
  const u32 channel = ctx.a0(), volume = ctx.a1();
  // The comparison is signed: 0x10000 is refused, but 0xFFFFFFFF reads as -1 and passes, and
  // channel_queue_block then keeps the stored volume.
  if (static_cast<i32>(volume) > static_cast<i32>(kMaxVolume)) {
    ctx.v0() = kAudioErrorVolume;
    return;
  }
  if (channel >= kAudioChannels) {
    ctx.v0() = kAudioErrorBadChannel;
    return;
  }
  audio_output_blocking(runtime, ctx, channel, ctx.a2(), volume, volume);
}

void sce_audio_output_panned_blocking(Runtime& runtime, AllegrexContext& ctx) {
  const u32 channel = ctx.a0(), left = ctx.a1(), right = ctx.a2();
  // One unsigned test for both sides, since the OR exceeds 0xFFFF exactly when one of them has a
  // bit above bit 15. Negative volumes are therefore refused here, unlike in
  // sce_audio_output_blocking.
  if ((left | right) > kMaxVolume) {
    ctx.v0() = kAudioErrorVolume;
    return;
  }
  if (channel >= kAudioChannels) {
    ctx.v0() = kAudioErrorBadChannel;
    return;
  }
  audio_output_blocking(runtime, ctx, channel, ctx.a3(), left, right);
}

bool audio_channel_busy() { return any_channel_busy(audio_state()); }

// Gives a reserved, idle channel its next block and returns the sample count, or an error. It
// serves both a fresh output call and release_channel_waiter, which runs in the middle of a mix.
u32 channel_queue_block(Runtime& runtime, u32 number, u32 address, u32 left_volume,
                        u32 right_volume) {
  AudioState& state = audio_state();
  AudioChannel& channel = state.channels[number];
  if (!channel.reserved) return kAudioErrorNotReserved;
  if (channel.block_address != 0) return kAudioErrorBusy;
  channel.remaining = channel.sample_count;
  // A negative volume keeps the one stored.
  if (static_cast<i32>(left_volume) >= 0) channel.left_volume = left_volume;
  if (static_cast<i32>(right_volume) >= 0) channel.right_volume = right_volume;
  // A null address sets the volumes but queues nothing, and still returns the sample count.
  if (address == 0) return channel.sample_count;
  // Asked before the block address is stored, or this very block would make the system look busy
  // and the idle start below would not be reached.
  const bool timer_runs_on = any_channel_busy(state) || state.playing;
  channel.block_address = address;
  // With the timer going, the next tick picks the block up. During a mix, starting another one
  // here would nest mix_audio_block inside itself.
  if (timer_runs_on || state.mixing) return channel.sample_count;
  // An idle system starts the block at once.
  advance_virtual_time(kOutputCallMicroseconds);
  // A tick may still be pending for output2; the mix below takes its place, and the timer then
  // counts afresh from now.
  if (state.timer_scheduled) {
    cancel_timed_event(state.timer_event);
    state.timer_scheduled = false;
  }
  const bool woke = mix_audio_block(runtime);
  start_mix_timer();
  // Tells audio_output_blocking that the mix woke a thread, so that it yields.
  state.woken = woke;
  return channel.sample_count;
}

// Queues the block at once if the channel is idle. If it is busy, the call is stored in the
// channel and the thread sleeps until release_channel_waiter queues the stored block and wakes it
// with the result.
void audio_output_blocking(Runtime& runtime, AllegrexContext& ctx, u32 number, u32 address,
                           u32 left_volume, u32 right_volume) {
  AudioState& state = audio_state();
  ++state.stats.channel_outputs;
  // Cleared first because channel_queue_block sets it just on the path that mixes; a stale true
  // would cause a needless yield.
  state.woken = false;
  const u32 result = channel_queue_block(runtime, number, address, left_volume, right_volume);
  if (result != kAudioErrorBusy) {
    ctx.v0() = result;
    if (state.woken) yield_thread(runtime, ctx);
    return;
  }
  AudioChannel& channel = state.channels[number];
  // A channel has room for one waiting call, so a second thread is refused as busy.
  if (channel.waiting_thread != 0) {
    ++state.stats.refused;
    ctx.v0() = kAudioErrorBusy;
    return;
  }
  if (in_interrupt()) {
    ctx.v0() = kErrorInInterrupt;
    return;
  }
  channel.waiting_thread = static_cast<u32>(current_thread_id());
  channel.pending_address = address;
  channel.pending_left_volume = left_volume;
  channel.pending_right_volume = right_volume;
  ++state.stats.waited;
  // Wait ids 1 to 8 belong to channels 0 to 7; release_channel_waiter wakes with the same number +
  // 1.
  wait_hle(runtime, ctx, number + 1);
}

}  // namespace talvok
