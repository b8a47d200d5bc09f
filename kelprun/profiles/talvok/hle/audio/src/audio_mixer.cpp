// The mixer on virtual time: every 64 samples at 44100 Hz it mixes the busy channels and
// output2 into one stereo block for the sound sink.
#include <algorithm>
#include <array>

#include "audio_calls.h"
#include "clamp16.h"
#include "kelprun/runtime.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/audio/audio_state.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::Runtime;

namespace {

// Follows the channels' wait ids, 1 to 8, so that a wake for output2 cannot match a thread waiting
// on a channel.
constexpr u32 kOutput2WaitId = 9;
// 64 samples at 44100 Hz, as a fraction of microseconds.
constexpr u64 kTickNumerator = 640000;
constexpr u64 kTickDenominator = 441;

using Accumulator = std::array<i32, 2 * kMixBlockSamples>;

// The volume is unsigned, the sample signed; the product in 64 bits, the shift arithmetic.
i32 scaled(u32 volume, i32 sample) {
  // A volume of 0x8000 leaves the sample as it is, and 0xFFFF nearly doubles it: 10000 becomes
  // 19999. The shift rounds down, so -1 at 0x4000 gives -1, not 0.
  return static_cast<i32>((static_cast<i64>(volume) * sample) >> 15);
}

// The cast to 16 bits restores the sign: 0xFFFF is read as -1.
i32 sample16(const kelprun::GuestMemory& memory, u32 address) {
  return static_cast<kelprun::i16>(memory.load16(address));
}

// Adds the channel's next samples to the accumulator and moves block_address and remaining on in
// place, so the channel itself records how far its block has played.
void mix_channel(Runtime& runtime, AudioState& state, u32 number, Accumulator& acc) {
  AudioChannel& channel = state.channels[number];
  const kelprun::GuestMemory& memory = runtime.memory;
  const u32 n = std::min(channel.remaining, kMixBlockSamples);
  const bool mono = channel.format == kAudioFormatMono;
  const u32 bytes_per_sample = mono ? 2 : 4;
  const u64 bytes = static_cast<u64>(n) * bytes_per_sample;
  // A block outside guest memory adds silence, but it still runs down below, so a thread waiting
  // on the channel gets its turn.
  if (memory.in_range(channel.block_address, bytes)) {
    const i32* replaced = nullptr;
    const AudioHooks& hooks = audio_hooks();
    // The hook's samples are interleaved left and right, so it is asked for stereo blocks and not
    // for mono ones. They are added to the guest's samples, not put in their place.
    if (!mono && hooks.replaced_music_samples) {
      replaced = hooks.replaced_music_samples(channel.block_address, static_cast<u32>(bytes));
    }
    for (u32 i = 0; i < n; ++i) {
      const u32 at = channel.block_address + i * bytes_per_sample;
      i32 left = sample16(memory, at);
      i32 right = mono ? left : sample16(memory, at + 2);
      if (replaced != nullptr) {
        left = clamp16(static_cast<i64>(left) + replaced[2 * i]);
        right = clamp16(static_cast<i64>(right) + replaced[2 * i + 1]);
      }
      acc[2 * i] += scaled(channel.left_volume, left);
      acc[2 * i + 1] += scaled(channel.right_volume, right);
    }
  }
  channel.remaining -= n;
  channel.block_address += n * bytes_per_sample;
  state.stats.samples_played += n;
  if (channel.remaining != 0) return;
  // Marks the channel idle, which release_channel_waiter looks for next.
  channel.block_address = 0;
  channel.remaining = 0;
}

// The channel's block has played: its waiting thread's block takes its place.
bool release_channel_waiter(Runtime& runtime, AudioState& state, u32 number) {
  AudioChannel& channel = state.channels[number];
  if (channel.block_address != 0 || channel.waiting_thread == 0) return false;
  const u32 thread = channel.waiting_thread;
  channel.waiting_thread = 0;
  // state.mixing is set here, so this stores the block without starting a mix. Its first samples
  // are heard in the next mix, as this channel has had its turn in the present one.
  const u32 result = channel_queue_block(runtime, number, channel.pending_address,
                                         channel.pending_left_volume, channel.pending_right_volume);
  if (wake_hle_waiter(runtime, static_cast<i32>(thread), number + 1, result)) return true;
  // The thread could not be woken, so the block just queued for it is withdrawn.
  channel.block_address = 0;
  channel.remaining = 0;
  return false;
}

// Wakes the first waiter in line that can still be woken, dropping those that cannot. With none
// left, the finished buffer is kept as free_completion, which lets a later output call return
// without waiting.
bool wake_output2_waiter(Runtime& runtime, Output2Stream& stream) {
  while (!stream.waiting.empty()) {
    // Copied, since the erase below would leave a reference to the front element dangling.
    const Output2Waiter waiter = stream.waiting.front();
    stream.waiting.erase(stream.waiting.begin());
    if (wake_hle_waiter(runtime, static_cast<i32>(waiter.thread), kOutput2WaitId, waiter.result)) {
      return true;
    }
  }
  stream.free_completion = true;
  return false;
}

// Mixes sample by sample because a buffer may end inside a block. With buffers of 100 samples, the
// first block takes 64, and the second takes the last 36 and then 28 from the next buffer.
bool mix_output2(Runtime& runtime, Output2Stream& stream, AudioStatistics& stats,
                 Accumulator& acc) {
  const kelprun::GuestMemory& memory = runtime.memory;
  const AudioHooks& hooks = audio_hooks();
  bool woke = false;
  for (u32 i = 0; i < kMixBlockSamples && stream.queued > 0; ++i) {
    const u32 address = stream.queue[0].address + 4 * stream.position;
    if (memory.in_range(address, 4)) {
      i64 left = sample16(memory, address);
      i64 right = sample16(memory, address + 2);
      const i32* replaced =
          hooks.replaced_music_samples ? hooks.replaced_music_samples(address, 4) : nullptr;
      if (replaced != nullptr) {
        left += replaced[0];
        right += replaced[1];
      }
      acc[2 * i] += scaled(stream.left_volume, clamp16(left));
      acc[2 * i + 1] += scaled(stream.right_volume, clamp16(right));
    }
    ++stats.samples_played;
    if (++stream.position < stream.queue[0].sample_count) continue;
    // The second buffer moves to the front and plays from its first sample. Each finished buffer
    // releases at most one waiter.
    stream.queue[0] = stream.queue[1];
    stream.queue[1] = Output2Buffer{};
    --stream.queued;
    stream.position = 0;
    if (wake_output2_waiter(runtime, stream)) woke = true;
  }
  return woke;
}

// state.playing was set when the last mix began, so the timer runs one tick beyond the end of the
// last channel block. A block queued in that time joins the running timer.
bool timer_should_run(const AudioState& state) {
  return audio_channel_busy() || state.output2.queued > 0 || state.playing;
}

}  // namespace

void start_mix_timer() {
  AudioState& state = audio_state();
  if (state.timer_scheduled) {
    cancel_timed_event(state.timer_event);
    state.timer_scheduled = false;
  }
  state.timer_start = virtual_time();
  state.tick_number = 0;
  schedule_mix_tick();
}

void schedule_mix_tick() {
  AudioState& state = audio_state();
  ++state.tick_number;
  // Counted from timer_start and not from the previous tick, so rounding does not add up: ticks 1,
  // 2 and 3 fall 1451, 2902 and 4353 microseconds after the start, and tick 441 at exactly 640000.
  const u64 at = state.timer_start + state.tick_number * kTickNumerator / kTickDenominator;
  // The action holds no state of its own, so a kernel snapshot may carry it.
  state.timer_event = schedule_timed_event(at, [](Runtime& runtime, u64) { mix_tick(runtime); });
  state.timer_scheduled = true;
}

void mix_tick(Runtime& runtime) {
  AudioState& state = audio_state();
  // This event has fired, so start_mix_timer must not try to cancel it.
  state.timer_scheduled = false;
  mix_audio_block(runtime);
  if (timer_should_run(state)) schedule_mix_tick();
}

// Mixes one block and hands it to the sound sink. Returns whether a waiting thread was woken,
// which channel_queue_block passes on so that its caller yields.
bool mix_audio_block(Runtime& runtime) {
  AudioState& state = audio_state();
  Accumulator acc{};
  state.mixing = true;
  // Read before the loop, which clears the address of a block that ends in this mix.
  state.playing = audio_channel_busy();
  bool woke = false;
  for (u32 number = 0; number < kAudioChannels; ++number) {
    if (state.channels[number].block_address == 0) continue;
    mix_channel(runtime, state, number, acc);
    if (release_channel_waiter(runtime, state, number)) woke = true;
  }
  if (mix_output2(runtime, state.output2, state.stats, acc)) woke = true;
  ++state.stats.blocks_played;
  state.mixing = false;

  std::array<kelprun::i16, 2 * kMixBlockSamples> block;
  for (u32 i = 0; i < block.size(); ++i) {
    // Clamped after the sources are summed, so parts that cancel out are not cut early: 40000 and
    // -10000 give 30000, where clamping first would give 22767.
    const i32 value = clamp16(acc[i]);
    block[i] = static_cast<kelprun::i16>(value);
    state.stats.peak_output_sample =
        std::max(state.stats.peak_output_sample, value < 0 ? -value : value);
  }
  const AudioHooks& hooks = audio_hooks();
  // The samples lie on this function's stack, so the pointer is good just for the length of the
  // call.
  if (hooks.sound_sink) hooks.sound_sink(block.data(), kMixBlockSamples);
  return woke;
}

}  // namespace talvok
