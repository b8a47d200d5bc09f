#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/audio/sas_state.h"

namespace talvok {

inline constexpr u32 kAudioChannels = 8;
inline constexpr u32 kAudioSnapshotSlots = 12;
inline constexpr u32 kMixBlockSamples = 64;
inline constexpr u32 kAudioFormatMono = 0x10;

struct AudioChannel {
  bool reserved = false;
  u32 sample_count = 0;
  u32 format = 0;  // 0 stereo, 0x10 mono
  u32 left_volume = 0;
  u32 right_volume = 0;
  u32 block_address = 0;  // 0: idle
  u32 remaining = 0;
  u32 waiting_thread = 0;  // uid; 0 = none
  u32 pending_address = 0;
  u32 pending_left_volume = 0;
  u32 pending_right_volume = 0;
};

struct Output2Buffer {
  u32 address = 0;
  u32 sample_count = 0;
};

struct Output2Waiter {
  u32 thread = 0;
  u32 result = 0;
};

struct Output2Stream {
  bool reserved = false;
  u32 sample_count = 0;
  u32 left_volume = 0;
  u32 right_volume = 0;
  std::array<Output2Buffer, 2> queue{};  // entry 0 plays first
  u32 queued = 0;
  u32 position = 0;  // stereo samples of entry 0 played
  bool free_completion = false;
  std::vector<Output2Waiter> waiting;  // in arrival order
};

struct AudioStatistics {
  u32 reserves = 0;
  u32 failed_reserves = 0;
  u32 releases = 0;  // channels and output2 given back
  u64 channel_outputs = 0;
  u64 output2_outputs = 0;
  u64 waited = 0;
  u64 refused = 0;
  u64 blocks_played = 0;
  u64 samples_played = 0;
  i32 peak_output_sample = 0;
};

// Everything the audio service keeps, one value: a snapshot is a copy of it.
struct AudioState {
  std::array<AudioChannel, kAudioChannels> channels{};
  Output2Stream output2;
  u64 timer_event = 0;
  bool timer_scheduled = false;
  u64 timer_start = 0;
  u64 tick_number = 0;
  bool mixing = false;
  bool playing = false;  // a channel had a block when the last block's mix began
  AudioStatistics stats;
  SasState sas;
  u64 engine_busy_until = 0;  // virtual µs; the SAS mix and ATRAC share the one engine
  bool woken = false;        // an immediate mix inside an output call woke a thread
};

// The process-wide record (install_audio resets it).
AudioState& audio_state();
void reset_audio_state();

}  // namespace talvok
