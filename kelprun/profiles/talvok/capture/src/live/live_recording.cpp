/*
 * Starts, feeds, stops and reports the one live recording. Starting prepares the files and state,
 * attaches the frame and sound sinks and launches the encoder thread. The frame sink packs images
 * into the queue, while the sound sink writes straight to a WAV file. Stopping detaches the sinks,
 * completes the WAV file and lets the encoder thread finish the rest in the background.
 */
#include "talvok/capture/live_recording.h"

#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "live/live_state.h"
#include "talvok/capture/find_ffmpeg.h"
#include "talvok/capture/frame_packing.h"
#include "talvok/capture/video_export.h"
#include "talvok/capture/wav_header.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/frame_tap.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::u64;

// Without the host's hook no sound arrives and the WAV file stays a bare header.
void tap_sound(CaptureSoundTap tap) {
  const ExportHostCalls& host = export_host_calls();
  if (host.set_sound_tap) host.set_sound_tap(std::move(tap));
}

fs::path temporary_folder() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  // The process id keeps the folders of two running programs apart.
  return (error ? fs::path("/tmp") : base) / ("talvok-live-" + std::to_string(getpid()));
}

}  // namespace

LiveRecordingState& live_state() {
  static LiveRecordingState state;
  return state;
}

// Takes the mutex itself, so a caller must not already hold it.
void set_live_recording_message(const std::string& message) {
  LiveRecordingState& s = live_state();
  std::lock_guard lock(s.mutex);
  if (s.message.empty()) s.message = message;
}

bool start_live_recording(const fs::path& target, std::string& error) {
  LiveRecordingState& s = live_state();
  if (s.recording) {
    error = "already recording";
    return false;
  }
  {
    std::lock_guard lock(s.mutex);
    if (s.saving) {
      error = "the last recording is still being saved";
      return false;
    }
  }
  // The earlier thread has finished saving but must still be joined: assigning a new thread over a
  // joinable one ends the program.
  if (s.encoder.joinable()) s.encoder.join();
  s.ffmpeg = find_ffmpeg();
  if (s.ffmpeg.empty()) {
    error = "ffmpeg was not found (ffmpeg/ffmpeg beside the game)";
    return false;
  }
  // A write to an encoder that has gone fails and is reported instead of ending this process.
  signal(SIGPIPE, SIG_IGN);
  s.target = target;
  s.temporary = temporary_folder();
  std::error_code ignored;
  fs::create_directories(s.temporary, ignored);
  s.video = s.temporary / "video.mp4";
  s.sound_path = s.temporary / "sound.wav";
  s.sound = std::fopen(s.sound_path.c_str(), "wb");
  if (s.sound == nullptr) {
    error = "cannot write " + s.sound_path.string();
    return false;
  }
  // Holds the place of the header; stopping writes it again with the true count.
  write_capture_wav_header(s.sound, 0);
  s.frame_rate = sixty_hz_active() ? 60 : 30;
  {
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.sound_frames = 0;
    s.left_out = 0;
    s.frames = 0;
    s.first_frame_pending = true;
    s.stop_requested = false;
    // Set before the thread exists, so that no second start slips in until the encoder thread
    // clears it.
    s.saving = true;
    s.saved_path.clear();
    s.message.clear();
    s.start_time = std::chrono::steady_clock::now();
  }
  // Set before the taps, as both sinks ignore whatever comes while it is false.
  s.recording = true;
  set_frame_tap(live_frame_sink);
  tap_sound(live_sound_sink);
  s.encoder = std::thread(live_encoder_thread);
  std::cout << "[record] recording to " << target.string() << "\n";
  return true;
}

// Does not wait for the file; wait_live_recording_saved does that.
void stop_live_recording() {
  LiveRecordingState& s = live_state();
  if (!s.recording) return;
  s.recording = false;
  set_frame_tap({});
  tap_sound({});
  if (s.sound != nullptr) {
    // The sound file is completed and closed before the stop request, as the encoder thread later
    // hands it to ffmpeg.
    write_capture_wav_header(s.sound, s.sound_frames);
    std::fclose(s.sound);
    s.sound = nullptr;
  }
  std::lock_guard lock(s.mutex);
  s.stop_requested = true;
  s.changed.notify_one();
  std::cout << "[record] stopped: " << s.frames << " frames, " << s.left_out << " left out; saving\n";
}

LiveRecordingReport live_recording_status() {
  LiveRecordingState& s = live_state();
  LiveRecordingReport report;
  report.recording = s.recording;
  std::lock_guard lock(s.mutex);
  // True from the stop until the encoder thread has finished saving.
  report.stopping = s.saving && !s.recording;
  report.frames = s.frames;
  report.left_out = s.left_out;
  report.frame_rate = static_cast<int>(s.frame_rate);
  report.saved_path = s.saved_path;
  report.message = s.message;
  return report;
}

void live_frame_sink(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 format, kelprun::i32 width,
                     kelprun::i32 height) {
  LiveRecordingState& s = live_state();
  const CapturePixelFormat* pixel = capture_pixel_format(format);
  if (!s.recording || pixel == nullptr) return;
  std::vector<kelprun::u8> buffer;
  {
    std::lock_guard lock(s.mutex);
    if (s.first_frame_pending) {
      s.first_frame_pending = false;
      s.width = width;
      s.height = height;
      s.format = format;
      s.first_frame_time = virtual_time();
    }
    // Raw video carries no size per frame, so a frame of another size or format would shift all
    // that follow. Such frames are not counted as left out.
    if (width != s.width || height != s.height || format != s.format) return;
    // The queue holds half a second: 30 frames at 60 a second, 15 at 30. Beyond that a frame is
    // dropped instead of making the game wait.
    if (s.queue.size() >= s.frame_rate / 2) {
      ++s.left_out;
      return;
    }
    if (!s.pool.empty()) {
      buffer = std::move(s.pool.back());
      s.pool.pop_back();
    }
  }
  // Packed outside the lock, so that the copy does not hold up the encoder thread.
  pack_frame(pixels, stride, pixel->bytes, width, height, buffer);
  std::lock_guard lock(s.mutex);
  s.queue.push_back(std::move(buffer));
  ++s.frames;
  s.changed.notify_one();
}

void live_sound_sink(const kelprun::i16* samples, kelprun::u32 frames) {
  LiveRecordingState& s = live_state();
  if (!s.recording || s.sound == nullptr) return;
  u64 first_frame_time = 0;
  {
    std::lock_guard lock(s.mutex);
    // Sound from before the first frame is dropped, so that both tracks begin at the same virtual
    // time.
    if (s.first_frame_pending) return;
    first_frame_time = s.first_frame_time;
  }
  write_capture_block(s.sound, s.sound_frames, samples, frames, virtual_time() - first_frame_time);
}

void wait_live_recording_saved() {
  LiveRecordingState& s = live_state();
  // Does nothing while still recording, so the stop has to come first.
  if (!s.recording && s.encoder.joinable()) s.encoder.join();
}

}  // namespace talvok
