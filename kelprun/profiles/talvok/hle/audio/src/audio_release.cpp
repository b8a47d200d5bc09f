// Giving channels and output2 back, a channel's sample count changed, and the samples a
// channel's block has left.
#include <cstdio>

#include "audio_calls.h"
#include "kelprun/format.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

constexpr u32 kMaxChannelSamples = 0xFFC0;

// The reserved channel `number`, or the error that refuses it.
u32 check_channel(u32 number) {
  if (number >= kAudioChannels) return kAudioErrorBadChannel;
  return audio_state().channels[number].reserved ? 0 : kAudioErrorNotReserved;
}

bool channel_in_use(const AudioChannel& channel) {
  return channel.block_address != 0 || channel.waiting_thread != 0;
}

}  // namespace

// A channel with a block playing or a thread waiting is busy; a released channel is free
// again for a reserve of any channel.
void sce_audio_ch_release(Runtime&, AllegrexContext& ctx) {
  AudioState& state = audio_state();
  const u32 number = ctx.a0();
  u32 result = check_channel(number);
  if (result == 0 && channel_in_use(state.channels[number])) result = kAudioErrorBusy;
  if (result == 0) {
    state.channels[number] = AudioChannel{};
    ++state.stats.releases;
  }
  std::printf("[audio] release channel %d -> %s\n", static_cast<i32>(number),
              kelprun::format_hex32(result).c_str());
  ctx.v0() = result;
}

// Output2 goes back once its queue is empty.
void sce_audio_output2_release(Runtime&, AllegrexContext& ctx) {
  AudioState& state = audio_state();
  u32 result = 0;
  if (!state.output2.reserved) result = kAudioErrorOutput2NotReserved;
  else if (state.output2.queued > 0 || !state.output2.waiting.empty()) result = kAudioErrorBusy;
  if (result == 0) {
    state.output2 = Output2Stream{};
    ++state.stats.releases;
  }
  std::printf("[audio] release output2 -> %s\n", kelprun::format_hex32(result).c_str());
  ctx.v0() = result;
}

// The next block's sample count, under the reserve's rule, while no block is playing.
void sce_audio_set_channel_data_len(Runtime&, AllegrexContext& ctx) {
  AudioState& state = audio_state();
  const u32 number = ctx.a0(), samples = ctx.a1();
  u32 result = check_channel(number);
  if (result == 0 && (samples == 0 || samples % kMixBlockSamples != 0 || samples > kMaxChannelSamples))
    result = kAudioErrorSampleCount;
  if (result == 0 && channel_in_use(state.channels[number])) result = kAudioErrorBusy;
  if (result == 0) state.channels[number].sample_count = samples;
  ctx.v0() = result;
}

// The samples the playing block has left; 0 when none plays.
void sce_audio_get_channel_rest_len(Runtime&, AllegrexContext& ctx) {
  const u32 number = ctx.a0();
  const u32 result = check_channel(number);
  if (result != 0) {
    ctx.v0() = result;
    return;
  }
  const AudioChannel& channel = audio_state().channels[number];
  ctx.v0() = channel.block_address != 0 ? channel.remaining : 0;
}

}  // namespace talvok
