#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/host/sound_queue.h"
#include "talvok/platform/audio_sink.h"

namespace talvok {

using SoundTap = std::function<void(const kelprun::i16* samples, kelprun::u32 frames)>;

// What the sink asks of features above it; an empty one gives the answer in brackets.
struct SoundHooks {
  // The game runs at normal speed (training time scale 10 and not paused, or replay speed
  // 10) [true].
  std::function<bool()> normal_speed;
  // One mixed block was not played because the game did not run at normal speed [nothing].
  std::function<void()> block_not_played;
};

// The host's sound: the mixed blocks, the WAV capture, the tap and the output device fed
// through a resampler that follows the device's clock.
struct SoundState {
  std::unique_ptr<AudioSink> device;  // null: no device open
  SoundQueue queue;
  double read_pos = 0;  // fractional frame of the resampler in the queue
  kelprun::i32 rate_step = 0;
  double rate_sum = 0;
  kelprun::u64 frames_mixed = 0;
  kelprun::u64 buffers_played = 0;
  kelprun::u64 buffers_dropped = 0;
  kelprun::u64 underruns = 0;
  std::FILE* wav_file = nullptr;
  kelprun::u64 wav_frames = 0;
  bool wav_full = false;  // the capture reached what a WAV header can describe
  bool device_paused = false;
  // The extra sound, shared with the thread that sets it.
  std::mutex extra_mutex;
  std::vector<kelprun::i16> extra_samples;
  kelprun::u64 extra_pos = 0;
  SoundTap tap;
  SoundHooks hooks;
  // Logs opened on first use and kept until the process ends.
  bool audio_log_tried = false;
  std::FILE* audio_log = nullptr;
  std::chrono::steady_clock::time_point audio_log_start;
  bool raw_dump_tried = false;
  std::FILE* raw_dump = nullptr;
  std::vector<kelprun::i16> block_copy;  // the block with the extra sound mixed in
};

SoundState& sound_state();
// Empties the queue and zeroes the position, the rate sum and the counters (init_host).
void reset_sound_counters();

// One mixed block: interleaved stereo 16-bit samples, `frames` frames.
void sound_sink(const kelprun::i16* samples, kelprun::u32 frames);
// Turns the queue into device buffers while it holds enough for one.
void submit_sound_blocks();
// Writes one buffer of 1024 frames (silence when `samples` is null) to the device; false
// when no buffer is free or the write failed.
bool submit_buffer(const kelprun::i16* samples);

// Replaces the extra sound and starts it from its first sample.
void set_extra_sound(std::vector<kelprun::i16> samples);
// Installs the tap, or removes it with an empty one.
void set_sound_tap(SoundTap tap);
// Pause and resume the device for a host screen.
void pause_sound();
void resume_sound();

// The frames a WAV capture can hold: its 32-bit size fields stay true up to here.
inline constexpr kelprun::u64 kWavMaxFrames = (0xFFFFFFFFull - 36) / 4;
// Finishes the WAV capture (its header with the frames written) and closes the device.
void close_audio_files();
// "Host sound: " ... line, printed at shutdown when a capture or the device is open.
std::string sound_report_text();

}  // namespace talvok
