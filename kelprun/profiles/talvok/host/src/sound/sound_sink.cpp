// The sound sink: each block the mixer hands over gets the extra sound, goes to the tap and
// the WAV capture, and at normal speed into the queue that the resampler plays through the
// device, 0.5 % faster or slower to keep two to four buffers in flight.
#include "talvok/host/sound_sink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "kelprun/env.h"
#include "talvok/audio/audio_hooks.h"

namespace talvok {

using kelprun::i16;
using kelprun::u32;
using kelprun::u64;

namespace {

// A frame is four bytes: a left and a right sample of 16 bits each.
constexpr std::size_t kBufferFrames = AudioSink::kBufferBytes / 4;
// The most one buffer can take from the queue: 1024 frames at the faster rate.
constexpr double kMostFramesTaken = kBufferFrames * 1.005;

std::FILE* open_named_log(std::string_view path, const char* mode) {
  if (path.empty()) return nullptr;
  return std::fopen(std::string(path).c_str(), mode);
}

// The tried flag is set before the open, so an unset or unusable path is attempted once and not
// again for each block. Times in the log count from the moment its heading was written.
void open_audio_log_once(SoundState& s) {
  if (s.audio_log_tried) return;
  s.audio_log_tried = true;
  s.audio_log = open_named_log(kelprun::env_text("TALVOK_AUDIO_LOG"), "w");
  if (s.audio_log == nullptr) return;
  std::fputs("wall_ms,queued,dry,rate\n", s.audio_log);
  s.audio_log_start = std::chrono::steady_clock::now();
}

void open_raw_dump_once(SoundState& s) {
  if (s.raw_dump_tried) return;
  s.raw_dump_tried = true;
  s.raw_dump = open_named_log(kelprun::env_text("TALVOK_AUDIO_DEVICE_RAW"), "wb");
}

// Copies the buffer to the raw dump and writes it to the device; false when no buffer was
// free or the device refused it.
bool write_device_buffer(SoundState& s, std::span<const kelprun::u8, AudioSink::kBufferBytes> bytes) {
  // Testing for room before the dump keeps the raw file to buffers that were really offered to the
  // device.
  if (s.device->buffers_held() >= AudioSink::kBuffers) return false;
  if (s.raw_dump != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), s.raw_dump);
    std::fflush(s.raw_dump);
  }
  return s.device->write_buffer(bytes);
}

// Linear interpolation: a = 100, b = 200 and f = 0.25 give 125. With f from 0 up to 1 the result
// lies between a and b, so the cast to 16 bits cannot overflow.
i16 resampled(double a, double b, double f) {
  return static_cast<i16>(std::round(a + (b - a) * f));
}

// Resamples one buffer from the front of the queue and hands it to the device. It reads the queue
// without checking its size, so the loop in submit_sound_blocks must first make sure that enough
// frames wait there.
void play_one_buffer(SoundState& s) {
  u32 queued = s.device->buffers_held();
  bool dry = false;
  // An empty device first gets two silent buffers as a cushion. This counts as an underrun only
  // after a buffer has been played, so the first start is not one. The rate step stays as it was.
  if (queued == 0) {
    dry = s.buffers_played > 0;
    if (dry) ++s.underruns;
    submit_buffer(nullptr);
    submit_buffer(nullptr);
    queued = 2;
  } else if (queued >= 5) {
    // Five or more held buffers select rate 1.005, one selects 0.995, and three goes back to 1. At
    // two or four the earlier step stays, which keeps the rate from flipping back and forth at a
    // limit.
    s.rate_step = 1;
  } else if (queued <= 1) {
    s.rate_step = -1;
  } else if (queued == 3) {
    s.rate_step = 0;
  }
  // At rate 1 a fraction left in read_pos would blend each pair of neighbours and dull the sound.
  // Rounding to a whole frame, 0.6 to 1 for example, makes f zero and copies samples unchanged.
  if (s.rate_step == 0) s.read_pos = std::floor(s.read_pos + 0.5);
  const double rate = 1 + s.rate_step * 0.005;
  if (s.audio_log != nullptr) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                s.audio_log_start)
                          .count();
    std::fprintf(s.audio_log, "%.1f,%zu,%d,%.4f\n", ms, static_cast<std::size_t>(queued),
                 dry ? 1 : 0, rate);
  }

  std::array<i16, 2 * kBufferFrames> out;
  for (std::size_t i = 0; i < kBufferFrames; ++i) {
    // At rate 1.005 with read_pos 0.5, output frame 10 lies at 10.55: frames 10 and 11 are mixed,
    // with 0.55 of the second.
    const double p = i * rate + s.read_pos;
    const std::size_t o = static_cast<std::size_t>(p);
    const double f = p - static_cast<double>(o);
    out[2 * i] = resampled(s.queue.left(o), s.queue.left(o + 1), f);
    out[2 * i + 1] = resampled(s.queue.right(o), s.queue.right(o + 1), f);
  }
  const auto bytes = std::span<const kelprun::u8, AudioSink::kBufferBytes>(
      reinterpret_cast<const kelprun::u8*>(out.data()), AudioSink::kBufferBytes);
  if (write_device_buffer(s, bytes)) {
    ++s.buffers_played;
  } else {
    ++s.buffers_dropped;
  }
  // The queue moves on even if the device took nothing, so a dropped buffer does not delay later
  // sound. Whole frames are removed and the fraction carries over: from 0 at rate 1.005, t is
  // 1029.12, so 1029 frames go and 0.12 stays.
  const double t = kBufferFrames * rate + s.read_pos;
  const double whole = std::trunc(t);
  s.queue.drop_front(static_cast<std::size_t>(whole));
  s.read_pos = t - whole;
  s.rate_sum += rate;
}

// The block with the extra sound added, saturated; the same block when none is left.
const i16* with_extra_sound(SoundState& s, const i16* samples, u32 frames) {
  // set_extra_sound replaces the samples and the position under the same lock, so the mix never
  // sees one without the other.
  std::lock_guard<std::mutex> lock(s.extra_mutex);
  if (s.extra_pos >= s.extra_samples.size()) return samples;
  // The mixer's block is const, so the sum goes into a copy. The returned pointer is good until
  // the next call that refills block_copy.
  s.block_copy.assign(samples, samples + 2 * static_cast<std::size_t>(frames));
  for (i16& sample : s.block_copy) {
    // extra_pos counts single samples, not frames. When the extra sound ends inside the block, the
    // rest of the copy stays as mixed.
    if (s.extra_pos >= s.extra_samples.size()) break;
    const int sum = sample + s.extra_samples[s.extra_pos++];
    // The sum is made as int and then clamped: 30000 + 10000 becomes 32767 instead of wrapping to
    // a negative sample.
    sample = static_cast<i16>(std::clamp(sum, -32768, 32767));
  }
  return s.block_copy.data();
}

void capture_to_wav(SoundState& s, const i16* samples, u32 frames) {
  if (s.wav_file == nullptr || s.wav_full) return;
  const u64 room = kWavMaxFrames - s.wav_frames;
  // The last block may be cut: with room for 100 frames, a block of 256 writes 100 and sets
  // wav_full, so the message below is printed once. A block that fits exactly does not set it; the
  // next non-empty block does.
  const u64 taken = std::min<u64>(frames, room);
  std::fwrite(samples, 4, taken, s.wav_file);
  s.wav_frames += taken;
  if (taken == frames) return;
  s.wav_full = true;
  std::printf("[host] the WAV capture stops at %llu frames, the most its header can describe\n",
              static_cast<unsigned long long>(kWavMaxFrames));
}

// Without a hook, the speed counts as normal.
bool normal_speed(const SoundState& s) { return !s.hooks.normal_speed || s.hooks.normal_speed(); }

}  // namespace

SoundState& sound_state() {
  static SoundState state;
  return state;
}

// Empties the queue along with the play position, which counts from the queue's front. Open files,
// the device, the hooks and the extra sound are left alone.
void reset_sound_counters() {
  SoundState& s = sound_state();
  s.queue.clear();
  s.read_pos = 0;
  s.rate_step = 0;
  s.rate_sum = 0;
  s.frames_mixed = 0;
  s.buffers_played = 0;
  s.buffers_dropped = 0;
  s.underruns = 0;
  s.wav_frames = 0;
  s.wav_full = false;
}

void sound_sink(const i16* samples, u32 frames) {
  // Resimulated blocks are left out before anything else happens; otherwise they would use up
  // extra sound and be captured a second time.
  if (audio_resimulating()) return;
  SoundState& s = sound_state();
  const i16* block = with_extra_sound(s, samples, frames);
  s.frames_mixed += frames;
  if (s.tap) s.tap(block, frames);
  capture_to_wav(s, block, frames);
  if (!s.device) return;
  if (normal_speed(s)) {
    s.queue.append(block, frames);
    submit_sound_blocks();
    return;
  }
  if (s.hooks.block_not_played) s.hooks.block_not_played();
  // Away from normal speed the waiting frames are thrown away, so that playback later starts from
  // a fresh block and not from old sound. The position goes with them.
  s.queue.clear();
  s.read_pos = 0;
}

void submit_sound_blocks() {
  SoundState& s = sound_state();
  open_audio_log_once(s);
  // Two frames beyond the most that can be taken cover the o + 1 read of the interpolation. With
  // read_pos 0.5 the sum is 1029.62, so the queue must hold 1031 frames.
  while (s.queue.size() >= static_cast<std::size_t>(std::trunc(s.read_pos + kMostFramesTaken)) + 2) {
    play_one_buffer(s);
  }
}

// Null sends silence, since the buffer starts zeroed; otherwise samples must hold a full buffer of
// interleaved stereo. The device must be open.
bool submit_buffer(const i16* samples) {
  SoundState& s = sound_state();
  open_raw_dump_once(s);
  std::array<kelprun::u8, AudioSink::kBufferBytes> buffer{};
  if (samples != nullptr) std::memcpy(buffer.data(), samples, buffer.size());
  return write_device_buffer(s, buffer);
}

// Replaces any extra sound still playing and starts the new one from its first sample; an empty
// vector ends it.
void set_extra_sound(std::vector<i16> samples) {
  SoundState& s = sound_state();
  std::lock_guard<std::mutex> lock(s.extra_mutex);
  s.extra_samples = std::move(samples);
  s.extra_pos = 0;
}

void set_sound_tap(SoundTap tap) { sound_state().tap = std::move(tap); }

void pause_sound() {
  SoundState& s = sound_state();
  // The flag makes repeated calls harmless; close_audio_files clears it with the device.
  if (!s.device || s.device_paused) return;
  s.device_paused = true;
  s.device->pause();
}

void resume_sound() {
  SoundState& s = sound_state();
  if (!s.device || !s.device_paused) return;
  s.device_paused = false;
  s.device->resume();
}

std::string sound_report_text() {
  const SoundState& s = sound_state();
  std::ostringstream out;
  out << "Host sound: " << s.frames_mixed << " frames mixed";
  if (s.wav_file != nullptr) out << ", " << s.wav_frames << " written to the WAV file";
  if (s.device) {
    // rate_sum grows for played and dropped buffers alike, so the average divides by both. Silent
    // buffers are in neither count.
    const u64 handed = s.buffers_played + s.buffers_dropped;
    out << ", " << s.buffers_played << " buffers played, " << s.buffers_dropped << " dropped, "
        << s.underruns << " underruns, played at " << (handed == 0 ? 1.0 : s.rate_sum / handed)
        << " times the mixed rate on average";
  }
  out << "\n";
  return out.str();
}

}  // namespace talvok
