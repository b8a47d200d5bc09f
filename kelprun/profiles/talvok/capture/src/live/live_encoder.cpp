/*
 * Turns the queued frames of a live recording into the finished video on a thread of its own. The
 * first frame starts ffmpeg, later ones go down its input pipe, and the end of the queue after a
 * stop closes that pipe. A second ffmpeg run then joins the encoded video with the recorded sound.
 * Failures travel as the message in the shared state: while it is empty the recording counts as
 * good.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "encoder_arguments.h"
#include "kelprun/env.h"
#include "live/live_state.h"
#include "talvok/capture/export_child.h"
#include "talvok/capture/live_recording.h"
#include "talvok/capture/process.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
constexpr int kBelowNormal = 10;  // the nice value of the thread and of ffmpeg

// A wait that gives no result counts as exit code 1, so callers see it as a failure.
int exit_code_waited(ChildProcess& child, int timeout_ms) {
  int code = 1;
  return wait_process(child, timeout_ms, code) ? code : 1;
}

// Starts the encoder for the first frame's size; false when it cannot start.
bool start_encoder(LiveRecordingState& s, ChildProcess& encoder, int& pipe) {
  // The trial encode runs for the first recording alone; later ones reuse its result.
  if (s.nvenc_result < 0) s.nvenc_result = probe_nvenc(s.ffmpeg) ? 1 : 0;
  kelprun::u32 format = 0;
  kelprun::i32 width = 0, height = 0;
  {
    // Copied under the lock, which is then released because starting a process takes time.
    std::lock_guard lock(s.mutex);
    format = s.format;
    width = s.width;
    height = s.height;
  }
  const bool nvenc = s.nvenc_result == 1;
  std::cout << "[record] encoding " << width << "x" << height << " at " << s.frame_rate << " frames a second with "
            << (nvenc ? "NVENC" : "x264") << "\n";
  if (!run_process(live_encoder_arguments(s.ffmpeg, format, width, height, s.frame_rate, nvenc, s.video.string()), {},
                   encoder, &pipe)) {
    set_live_recording_message("cannot start ffmpeg: " + s.ffmpeg);
    return false;
  }
  setpriority(PRIO_PROCESS, static_cast<id_t>(encoder.pid), kBelowNormal);
  return true;
}

// Needs the encoder's input pipe closed beforehand, or the endless wait for ffmpeg would not
// return. The exit code is waited for even after a failure, so that the child is collected.
void finish_file(LiveRecordingState& s, bool started, ChildProcess& encoder, bool failed) {
  if (started && encoder.pid > 0 && exit_code_waited(encoder, -1) != 0 && !failed) {
    set_live_recording_message("ffmpeg could not encode the video");
  }
  if (!started) set_live_recording_message("no frame was recorded");
  bool ok = false;
  {
    std::lock_guard lock(s.mutex);
    ok = s.message.empty();
  }
  // Joining the two files makes sense only if the encoding left no message.
  if (ok) {
    ChildProcess mux;
    const bool ran = run_process(export_mux_arguments(s.ffmpeg, s.video.string(), s.sound_path.string(),
                                                      s.target.string()),
                                 {}, mux, nullptr);
    if (!ran || exit_code_waited(mux, -1) != 0) set_live_recording_message("ffmpeg could not put the sound in");
  }
  std::error_code ignored;
  fs::remove(s.video, ignored);
  fs::remove(s.sound_path, ignored);
  fs::remove(s.temporary, ignored);  // only when empty
}

}  // namespace

std::vector<std::string> live_encoder_arguments(const std::string& ffmpeg, kelprun::u32 format, kelprun::i32 width,
                                                kelprun::i32 height, kelprun::u32 frame_rate, bool nvenc,
                                                const std::string& video) {
  // 1920 wide keeps the 480 by 272 shape at 1088 rows; 1080 of them from the fifth stay.
  std::string filter(kelprun::env_text("TALVOK_RECORD_FILTER"));
  // Text from the variable replaces the whole filter chain, including the scaling and the yuv420p
  // conversion. The default drops 8 of the 1088 rows, 4 at the top and 4 at the bottom.
  if (filter.empty()) filter = "scale=1920:1088:flags=lanczos,crop=1920:1080:0:4,format=yuv420p";
  // NVENC aims at constant quality 18 with no average bit rate, capped at 40 Mbit/s; x264 uses its
  // rate factor 18.
  const std::vector<std::string> codec =
      nvenc ? std::vector<std::string>{"h264_nvenc", "-preset", "p5", "-rc", "vbr", "-cq", "18", "-b:v", "0",
                                       "-maxrate", "40M", "-bufsize", "80M"}
            : std::vector<std::string>{"libx264", "-preset", "veryfast", "-crf", "18"};
  return raw_video_arguments(ffmpeg, format, width, height, frame_rate, filter, codec, video);
}

// Encodes 30 black frames to nowhere, since an ffmpeg that knows the encoder may still lack a
// graphics card or driver for it.
bool probe_nvenc(const std::string& ffmpeg) {
  ChildProcess probe;
  if (!run_process({ffmpeg, "-hide_banner", "-loglevel", "quiet", "-f", "lavfi", "-i", "color=c=black:s=640x360:r=60",
                    "-frames:v", "30", "-c:v", "h264_nvenc", "-f", "null", "-"},
                   {}, probe, nullptr)) {
    return false;
  }
  int code = 1;
  if (!wait_process(probe, 20000, code)) {
    // After 20 seconds the trial counts as failed; killing it also collects the child.
    kill_process_group(probe, 5000, code);
    return false;
  }
  return code == 0;
}

void live_encoder_thread() {
  LiveRecordingState& s = live_state();
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBelowNormal);
  bool started = false, failed = false;
  ChildProcess encoder;
  int pipe = -1;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&s] { return !s.queue.empty() || s.stop_requested; });
    // An empty queue here means a stop was requested, so frames queued before the stop are still
    // encoded.
    if (s.queue.empty()) break;
    std::vector<kelprun::u8> frame = std::move(s.queue.front());
    s.queue.pop_front();
    // Released while the encoder starts and takes the frame, so that the frame sink can go on
    // queueing.
    lock.unlock();
    // The size and format are known from the first frame on. A failed start is not tried again;
    // the remaining frames are taken and dropped.
    if (!started && !failed) {
      started = true;
      failed = !start_encoder(s, encoder, pipe);
    }
    if (!failed && !write_all(pipe, frame)) {
      failed = true;
      set_live_recording_message("ffmpeg stopped taking frames");
    }
    lock.lock();
    if (s.pool.size() < 4) s.pool.push_back(std::move(frame));
  }
  lock.unlock();
  // Closing the pipe is ffmpeg's end of input: it then completes the file and exits.
  if (pipe >= 0) close(pipe);
  finish_file(s, started, encoder, failed);
  lock.lock();
  if (!s.message.empty()) {
    std::cout << "[record] failed: " << s.message << "\n";
  } else {
    s.saved_path = s.target.string();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start_time).count();
    std::cout << "[record] saved " << s.saved_path << ": " << s.frames << " frames, " << s.left_out << " left out, "
              << s.sound_frames << " sound frames (" << seconds << " s from the start)\n";
  }
  // Cleared last and under the lock, because a new recording may reset the shared state once it
  // reads false.
  s.saving = false;
}

}  // namespace talvok
