/*
 * Plays a saved replay in this copy of the program and turns its frames and sound into one video.
 * setup_export_child arms the replay and installs the taps, and export_child_frame launches it
 * from the main menu. export_frame_sink starts the encoder at the first replay frame and feeds it
 * through the frame pipe, while export_sound_sink fills a WAV file. Once capturing, the frame sink
 * just notes the end or a failure in the shared state; the next export_child_frame then muxes or
 * fails. Progress and outcome leave as one line in the progress file.
 */
#include "talvok/capture/export_child.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iostream>
#include <string>

#include "encoder_arguments.h"
#include "talvok/capture/frame_pipe.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/capture/find_ffmpeg.h"
#include "talvok/capture/frame_packing.h"
#include "talvok/capture/process.h"
#include "talvok/capture/video_export.h"
#include "talvok/capture/wav_header.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/frame_tap.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/replay/replay.h"
#include "talvok/replay/replay_links.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;
using Clock = std::chrono::steady_clock;

// `frames` counts the pushed frames with the repeated ones, `sound_frames` counts silence as well
// as sound. `replay_ended` and `pending_error` are set by the frame sink and acted on by
// export_child_frame; `finished` is set on success and on failure alike.
struct ExportCaptureState {
  kelprun::Runtime* runtime = nullptr;
  std::string sound_path;
  bool launched = false;
  bool capturing = false;
  bool finished = false;
  u32 frame_rate = 60;
  u64 frames = 0;
  u64 sound_frames = 0;
  u64 capture_start_virtual = 0;
  int pipe = -1;
  ChildProcess encoder;
  std::FILE* sound = nullptr;
  i32 width = 0;
  i32 height = 0;
  u32 format = 0;
  std::string ffmpeg;
  std::string video_path;
  u64 frame_limit = 0;
  u64 repeated = 0;
  Clock::time_point capture_start{};
  Clock::time_point last_rate_time{};
  u64 frames_at_last_rate = 0;
  double last_rate = 0;
  FramePipe frame_pipe;
  bool replay_ended = false;
  std::string pending_error;
  std::string stop_reason;  // the run's stop once the export has ended
};

// reset_export_child puts a new record into the holder, so a reference from state() must not be
// kept across it.
std::unique_ptr<ExportCaptureState>& state_holder() {
  static auto s = std::make_unique<ExportCaptureState>();
  return s;
}

ExportCaptureState& state() { return *state_holder(); }

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string text_of(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void tap_sound(CaptureSoundTap tap) {
  const ExportHostCalls& host = export_host_calls();
  if (host.set_sound_tap) host.set_sound_tap(std::move(tap));
}

// Truncates the file each time, so it holds just the latest line; a reader that meets it empty in
// between keeps what it showed.
void write_progress_line(const std::string& line) {
  std::ofstream file(export_child_paths().progress, std::ios::binary | std::ios::trunc);
  file << line << "\n";
}

void close_pipe(ExportCaptureState& s) {
  if (s.pipe >= 0) close(s.pipe);
  s.pipe = -1;
}

// Success and failure both end here. The stop is recorded as an error even for "done", and its
// reason is kept so that export_child_frame can record it again.
void end_export(const std::string& line) {
  ExportCaptureState& s = state();
  s.finished = true;
  write_progress_line(line);
  set_frame_tap({});
  tap_sound({});
  s.stop_reason = "replay video: " + line;
  if (s.runtime != nullptr) s.runtime->record_error(s.stop_reason);
}

void fail_export(const std::string& message) {
  ExportCaptureState& s = state();
  std::cout << "[export] " << message << "\n";
  s.frame_pipe.stop(false);
  close_pipe(s);
  if (s.sound != nullptr) std::fclose(s.sound);  // the header stays unfinished
  s.sound = nullptr;
  // An encoder still reading has the end of its input now: it finishes its file and is reaped.
  if (s.encoder.pid > 0) {
    int ignored = 0;
    wait_process(s.encoder, 5000, ignored);
  }
  end_export("error " + message);
}

// Waits without a limit; a wait that fails counts as exit code 1, so the caller sees a failure.
int wait_exit(ChildProcess& child) {
  int code = 1;
  return wait_process(child, -1, code) ? code : 1;
}

void write_silence(ExportCaptureState& s, u64 frames) {
  write_capture_silence(s.sound, frames);
  s.sound_frames += frames;
}

// Called with the first replay frame, whose size and format then hold for the whole video, as
// ffmpeg is told them just once. `capturing` is set last, so no sound block gets in before the
// header and the leading silence.
void start_export_encoder(i32 width, i32 height, u32 format) {
  ExportCaptureState& s = state();
  s.width = width;
  s.height = height;
  s.format = format;
  s.capture_start_virtual = virtual_time();
  const std::string output = export_child_paths().output.string();
  s.sound_path = output + ".wav";
  s.sound = std::fopen(s.sound_path.c_str(), "wb");
  if (s.sound == nullptr) return fail_export("cannot write " + s.sound_path);
  // The length is not known yet: finish_export writes the header again with `sound_frames`. The
  // silence that may follow is one video frame long, 44100 / 60 = 735 sound frames, or 1470 at 30
  // frames a second.
  write_capture_wav_header(s.sound, 0);
  // The Vulkan renderer shows a frame one frame later: the sound waits for it.
  if (gpu_state().vulkan.running) write_silence(s, kCaptureSampleRate / s.frame_rate);
  s.video_path = output + ".video.mp4";
  const bool nvenc = kelprun::env_text("TALVOK_EXPORT_ENCODER") == "h264_nvenc";
  const std::vector<std::string> arguments =
      export_encoder_arguments(s.ffmpeg, format, width, height, s.frame_rate, nvenc, s.video_path);
  if (!run_process(arguments, {}, s.encoder, &s.pipe, ProcessGroup::callers)) {
    return fail_export("cannot start ffmpeg: " + s.ffmpeg);
  }
  s.frame_pipe.start(s.pipe);
  std::cout << "[export] encoding with " << (nvenc ? "NVENC" : "x264") << "\n";
  if (s.finished) return;
  s.capturing = true;
  s.capture_start = Clock::now();
  s.last_rate_time = s.capture_start;
  std::cout << "[export] capturing " << width << "x" << height << " at " << s.frame_rate << " frames a second\n";
}

void finish_export() {
  ExportCaptureState& s = state();
  if (s.finished) return;
  std::cout << "[export] " << s.frames << " frames (" << s.repeated << " repeated), " << s.sound_frames
            << " sound frames, played in " << text_of(seconds_since(s.capture_start), "%.1f") << " s; encoding\n";
  s.frame_pipe.stop(true);
  if (s.frame_pipe.broken()) return fail_export("ffmpeg stopped taking frames");
  // ffmpeg ends its file only when its input ends, so the pipe has to be closed before the wait,
  // which has no limit.
  close_pipe(s);
  if (wait_exit(s.encoder) != 0) return fail_export("ffmpeg could not encode the video");
  // The real length goes in and the file is closed before the mux reads it; the cleared pointer
  // keeps a later fail_export from closing it twice.
  write_capture_wav_header(s.sound, s.sound_frames);
  std::fclose(s.sound);
  s.sound = nullptr;
  std::cout << "[export] encoded at " << text_of(seconds_since(s.capture_start), "%.1f") << " s\n";
  write_progress_line("muxing");
  const std::string output = export_child_paths().output.string();
  ChildProcess mux;
  if (!run_process(export_mux_arguments(s.ffmpeg, s.video_path, s.sound_path, output), {}, mux, nullptr,
                   ProcessGroup::callers)) {
    return fail_export("cannot start ffmpeg");
  }
  const int code = wait_exit(mux);
  std::remove(s.video_path.c_str());
  std::remove(s.sound_path.c_str());
  if (code != 0) return fail_export("ffmpeg could not put the sound in");
  const double took = seconds_since(s.capture_start);
  std::cout << "[export] " << text_of(s.frame_pipe.seconds_writing(), "%.1f")
            << " s of it handing frames to ffmpeg, the game waited " << text_of(s.frame_pipe.seconds_waited(), "%.1f")
            << " s for it\n";
  std::cout << "[export] done: " << output << " (" << s.frames << " frames in " << text_of(took, "%.1f") << " s, "
            << text_of(took > 0 ? static_cast<double>(s.frames) / took : 0, "%.1f") << " frames a second)\n";
  end_export("done");
}

// Each 30th frame measures the rate over the last 30: done in 0.25 s they give 120.0. At tick 900
// of 3600 the line is then "progress 0.2500 900 3600 120.0", the form read_progress_line takes
// apart.
void note_rate(ExportCaptureState& s, const ReplayPlayerStatus& status) {
  if (s.frames % 30 != 0) return;
  const double elapsed = seconds_since(s.last_rate_time);
  if (elapsed > 0) s.last_rate = static_cast<double>(s.frames - s.frames_at_last_rate) / elapsed;
  s.last_rate_time = Clock::now();
  s.frames_at_last_rate = s.frames;
  char line[128];
  std::snprintf(line, sizeof line, "progress %.4f %llu %llu %.1f",
                status.ticks == 0 ? 0.0 : static_cast<double>(status.tick) / static_cast<double>(status.ticks),
                static_cast<unsigned long long>(status.tick), static_cast<unsigned long long>(status.ticks),
                s.last_rate);
  write_progress_line(line);
}

}  // namespace

// The crop takes two rows off the top and three off the bottom; yuv420p needs the even height this
// leaves.
std::vector<std::string> export_encoder_arguments(const std::string& ffmpeg, u32 format, i32 width, i32 height,
                                                  u32 frame_rate, bool nvenc, const std::string& video) {
  // 1280 wide keeps the 480 by 272 shape at 725 rows; 720 of them stay.
  const std::string filter = "scale=1280:725:flags=lanczos,crop=1280:720:0:2,format=yuv420p";
  std::vector<std::string> codec =
      nvenc ? std::vector<std::string>{"h264_nvenc", "-preset", "p4", "-rc", "vbr", "-cq", "19", "-b:v", "0",
                                       "-maxrate", "30M", "-bufsize", "60M"}
            : std::vector<std::string>{"libx264", "-preset", "veryfast", "-crf", "18"};
  codec.insert(codec.end(), {"-pix_fmt", "yuv420p"});
  return raw_video_arguments(ffmpeg, format, width, height, frame_rate, filter, codec, video);
}

// The picture comes from the first input and is copied as encoded, the sound comes from the second
// and is encoded to AAC; -shortest ends the file with the shorter of the two.
std::vector<std::string> export_mux_arguments(const std::string& ffmpeg, const std::string& video,
                                              const std::string& sound, const std::string& output) {
  return {ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-i", video, "-i", sound, "-map", "0:v", "-map",
          "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k", "-shortest", "-movflags", "+faststart", output};
}

// The frame hook is set before the first step that can fail, so export_child_frame can still stop
// a run whose set-up failed. The taps go in after `frame_rate` is known, since the first replay
// frame starts the encoder with it.
void setup_export_child(kelprun::Runtime& runtime) {
  const ExportChildPaths& paths = export_child_paths();
  if (!paths.child_mode) return;
  ExportCaptureState& s = state();
  s.runtime = &runtime;
  // A write to an encoder that has gone fails and is reported instead of ending this process.
  signal(SIGPIPE, SIG_IGN);
  // 0 means no limit; 300 at 60 frames a second ends the video after 5 seconds.
  s.frame_limit = kelprun::env_unsigned("TALVOK_DEV_EXPORT_FRAMES").value_or(0);
  replay_host_calls().export_child_frame = export_child_frame;
  s.ffmpeg = find_ffmpeg();
  if (s.ffmpeg.empty()) return fail_export("no ffmpeg");
  write_progress_line("starting");
  if (!arm_replay(paths.replay.string())) return fail_export(replay_player_status().error);
  s.frame_rate = sixty_hz_active() ? 60 : 30;
  set_frame_tap(export_frame_sink);
  tap_sound(export_sound_sink);
  std::cout << "[export] " << paths.replay.string() << " to " << paths.output.string() << " with " << s.ffmpeg << "\n";
}

// The long waits for ffmpeg at the end happen here, not in the frame sink. A pending error is
// looked at before the replay's end, so a failure noted earlier is reported instead of being muxed
// over.
void export_child_frame() {
  ExportCaptureState& s = state();
  if (!export_child_paths().child_mode) return;
  // An export that ended during the set-up stops the run here: the run's start cleared that stop.
  if (!s.stop_reason.empty() && s.runtime != nullptr && !s.runtime->stopped()) s.runtime->record_error(s.stop_reason);
  if (!s.finished) {
    if (!s.pending_error.empty()) return fail_export(s.pending_error);
    if (s.replay_ended) return finish_export();
  }
  if (!s.launched && replay_menu_showing()) {
    s.launched = true;
    launch_replay_from_main_menu();
    std::cout << "[export] launched from the main menu (frame " << gpu_frame_number() << ")\n";
  }
}

// Frames shown before the replay's tick leaves 0 are passed over. The frame that starts the
// encoder is itself encoded, and the one on which the replay ends is pushed before `replay_ended`
// is set, so both belong to the video.
void export_frame_sink(const u8* pixels, u32 stride, u32 format, i32 width, i32 height) {
  ExportCaptureState& s = state();
  if (s.finished || s.replay_ended || !s.pending_error.empty()) return;
  const ReplayPlayerStatus status = replay_player_status();
  if (!s.capturing) {
    if (status.state == 4) {
      s.pending_error = status.error;
    } else if (status.state == 3) {
      s.pending_error = "the replay ended before its first frame";
    } else if (status.state == 2 && status.tick != 0) {
      start_export_encoder(width, height, format);
    }
    if (!s.capturing || s.finished) return;
  }
  if (s.frame_pipe.broken()) {
    s.pending_error = "ffmpeg stopped taking frames";
    return;
  }
  const CapturePixelFormat* pixel = capture_pixel_format(format);
  // ffmpeg cuts its input by the first frame's size and format, so a frame of another shape cannot
  // be sent. Repeating the one before, instead of leaving it out, keeps the picture's length in
  // step with the sound.
  const bool matches = width == s.width && height == s.height && format == s.format && pixel != nullptr;
  std::vector<u8> buffer = s.frame_pipe.take_buffer(matches);
  if (matches) {
    pack_frame(pixels, stride, pixel->bytes, width, height, buffer);
  } else {
    ++s.repeated;  // the empty buffer repeats the frame before
  }
  s.frame_pipe.push(std::move(buffer));
  ++s.frames;
  note_rate(s, status);
  if (status.state == 3 || (s.frame_limit != 0 && s.frames >= s.frame_limit)) {
    s.replay_ended = true;
  } else if (status.state == 4) {
    s.pending_error = status.error;
  }
}

// Blocks are placed by virtual time since the capture began, not by the clock, so the sound fits
// the picture even when the replay runs faster or slower than real time.
void export_sound_sink(const kelprun::i16* samples, u32 frames) {
  ExportCaptureState& s = state();
  if (!s.capturing || s.sound == nullptr || s.finished) return;
  write_capture_block(s.sound, s.sound_frames, samples, frames, virtual_time() - s.capture_start_virtual);
}

void reset_export_child() {
  ExportCaptureState& s = state();
  s.frame_pipe.stop(false);
  close_pipe(s);
  if (s.sound != nullptr) std::fclose(s.sound);
  state_holder() = std::make_unique<ExportCaptureState>();
}

}  // namespace talvok
