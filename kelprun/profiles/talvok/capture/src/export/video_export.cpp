/*
 * Runs an export from the main program's side. start_video_export lays out a work folder with
 * copied saves, settings and a first progress line, then starts the program again with the three
 * export options. export_progress has to be polled: it reads the progress file, notices the
 * child's end and lets reap turn the last line into a named video or an error. cancel_video_export
 * kills the child but leaves the outcome to the next poll. One static record holds the current or
 * last export.
 */
#include "talvok/capture/video_export.h"

#include <chrono>
#include <optional>
#include <fstream>
#include <iostream>
#include <system_error>

#include "kelprun/env.h"
#include "talvok/capture/find_ffmpeg.h"
#include "talvok/mods/program_folder.h"
#include "talvok/replay/replay.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

constexpr int kCancelWaitMs = 5000;

// The child writes `partial`; `video` gets its name only after "done", so an earlier video of that
// name outlives a failed export.
struct ExportState {
  std::string program;
  std::string executable;
  std::string disc_image;
  bool running = false;
  bool cancelled = false;
  std::string error;
  fs::path replay;
  fs::path video;
  fs::path partial;
  fs::path work;
  fs::path progress_file;
  std::string name;
  double progress = 0;
  std::string status;
  ChildProcess child;
  std::optional<int> ended;  // the exit code of a child a cancel has reaped already
  std::chrono::steady_clock::time_point start{};
};

ExportState& state() {
  static ExportState s;
  return s;
}

// Fields from `running` on back to their start values; the launch paths stay.
void reset_run(ExportState& s) {
  ExportState fresh;
  fresh.program = std::move(s.program);
  fresh.executable = std::move(s.executable);
  fresh.disc_image = std::move(s.disc_image);
  s = std::move(fresh);
}

bool write_text(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(file << text);
}

std::string first_line(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  std::getline(file, line);
  return line;
}

bool ask(const std::function<bool()>& call) { return call && call(); }

fs::path save_data_source() {
  const std::string_view memstick = kelprun::env_text("TALVOK_MEMSTICK_DIR");
  const fs::path root = memstick.empty() ? program_folder() / "memstick" : fs::path(memstick);
  return root / "PSP" / "SAVEDATA";
}

// The user's saves copied into the child's memory stick: the child never touches the originals.
void prepare_work_folder(const ExportState& s) {
  // Errors here are not reported: the export goes on with what could be copied and written.
  std::error_code ignored;
  fs::create_directories(s.work / "ms" / "PSP", ignored);
  const fs::path saves = save_data_source();
  if (fs::exists(saves, ignored)) {
    fs::copy(saves, s.work / "ms" / "PSP" / "SAVEDATA",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
  }
  const ExportHostCalls& host = export_host_calls();
  write_text(s.work / "settings.cfg",
             export_settings_text(ask(host.vulkan_renderer), host.texture_filter ? host.texture_filter() : 0));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Under the final name, replacing an earlier video; across file systems by a copy.
bool name_video(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return true;
  // Reached when the rename failed. A source that cannot be removed afterwards still counts as
  // success, since the video has its name by then.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::remove(from, error);
  return true;
}

// The child has ended: its outcome from the last progress line and the exit code.
void reap(ExportState& s, int exit_code) {
  s.running = false;
  // The last line decides, not the exit code, because the child stops its run through a recorded
  // error even after "done". The code appears just in the message, such as 137 for a child ended
  // by signal 9.
  const std::string line = first_line(s.progress_file);
  std::error_code ignored;
  if (line == "done" && fs::exists(s.partial, ignored)) {
    if (!name_video(s.partial, s.video)) s.error = "the video could not be named " + s.video.filename().string();
  } else if (!s.cancelled) {
    // "error no ffmpeg" is shown as "no ffmpeg"; another last line means the child ended without
    // giving a reason.
    s.error = line.size() >= 6 && line.compare(0, 6, "error ") == 0
                  ? line.substr(6)
                  : "the game making the video stopped (" + std::to_string(static_cast<unsigned>(exit_code)) + ")";
  }
  remove_export_work_files();
  if (s.cancelled) {
    std::cout << "[export] cancelled\n";
  } else if (!s.error.empty()) {
    std::cout << "[export] failed: " << s.error << "\n";
  } else {
    std::cout << "[export] finished: " << s.video.string() << "\n";
  }
}

ExportProgress view(const ExportState& s) {
  ExportProgress out;
  out.running = s.running;
  out.cancelled = s.cancelled;
  out.error = s.error;
  out.video_path = s.video;
  out.name = s.name;
  out.status = s.status;
  out.progress = s.progress;
  return out;
}

}  // namespace

ExportHostCalls& export_host_calls() {
  static ExportHostCalls calls;
  return calls;
}

void set_export_launch_paths(const std::string& program, const std::string& executable, const std::string& disc_image) {
  ExportState& s = state();
  s.program = program;
  s.executable = executable;
  s.disc_image = disc_image;
}

std::string export_settings_text(bool vulkan, int texture_filter) {
  // Values other than 1 and 2 give nearest.
  const char* filter = texture_filter == 1 ? "bilinear" : texture_filter == 2 ? "game" : "nearest";
  return std::string("render_scale=3\nrenderer=") + (vulkan ? "vulkan" : "software") +
         "\nskip_intro=1\ngraphics=0\ntexture_upscale=0\ntexture_filter=" + filter + "\n";
}

// The `ms` and `settings.cfg` paths must match what prepare_work_folder wrote. An empty value
// removes the variable from the child's environment, so TALVOK_DEV does not carry over from this
// process.
EnvironmentOverrides export_overrides(const fs::path& work, const std::string& ffmpeg, bool sixty_hz) {
  return {
      {"TALVOK_WINDOW", "0"},
      {"TALVOK_MEMSTICK_DIR", (work / "ms").string()},
      {"TALVOK_SETTINGS_FILE", (work / "settings.cfg").string()},
      {"TALVOK_REPLAY_DIR", (work / "replays").string()},
      // Lifts the dispatch cap of a run without a window.
      {"TALVOK_MAX_DISPATCHES", "18446744073709551615"},
      {"TALVOK_FFMPEG", ffmpeg},
      {"TALVOK_DEV", ""},
      // Unset, the child runs in its default 60 Hz mode.
      {"TALVOK_60HZ", sixty_hz ? "" : "0"},
  };
}

// Needs set_export_launch_paths to have run. An empty disc image stays in the list as an empty
// argument, so the positions before the options hold. The option names must match those in
// option_target.
std::vector<std::string> export_child_arguments(const fs::path& replay, const fs::path& partial,
                                                const fs::path& progress) {
  const ExportState& s = state();
  return {s.program,      s.executable,     s.disc_image,        "--export-replay",  replay.string(),
          "--export-out", partial.string(), "--export-progress", progress.string()};
}

bool start_video_export(const fs::path& replay, std::string& error) {
  ExportState& s = state();
  if (s.running) {
    error = "a video is being made already";
    return false;
  }
  const std::string ffmpeg = find_ffmpeg();
  if (ffmpeg.empty()) {
    error = "ffmpeg was not found (ffmpeg/ffmpeg beside the game)";
    return false;
  }
  // Cleared only after both refusals, so a refused start leaves the record of the running or last
  // export as it was.
  reset_run(s);
  const fs::path exports = replay_folder() / "exports";
  std::error_code ignored;
  fs::create_directories(exports, ignored);
  s.replay = replay;
  s.name = replay.stem().string();
  s.video = exports / (s.name + ".mp4");
  s.partial = exports / (s.name + ".part.mp4");
  s.work = exports / ".work";
  prepare_work_folder(s);
  s.progress_file = s.work / "progress.txt";
  // Written before the child starts, so the first poll does not take an earlier export's last line
  // for this one's.
  write_text(s.progress_file, "starting\n");

  const std::vector<std::string> arguments = export_child_arguments(replay, s.partial, s.progress_file);
  write_text(s.work / "command.txt", quoted_command(arguments) + "\n");
  const ExportHostCalls& host = export_host_calls();
  if (!run_process(arguments, export_overrides(s.work, ffmpeg, ask(host.sixty_hz_active)), s.child, nullptr)) {
    remove_export_work_files();
    error = "could not start the game a second time";
    return false;
  }
  s.running = true;
  s.start = std::chrono::steady_clock::now();
  s.status = "準備中 (starting)";
  std::cout << "[export] started: " << replay.filename().string() << " to " << s.video.string() << "\n";
  return true;
}

ExportProgress export_progress() {
  ExportState& s = state();
  if (!s.running) return view(s);
  // Read before the check for the child's end; reap reads the file again, as the last line may
  // have been written in between.
  read_progress_line(first_line(s.progress_file), seconds_since(s.start), s.progress, s.status);
  int exit_code = 1;
  // A child that the cancel has reaped cannot be waited for again, so its kept code is used.
  if (s.ended) {
    reap(s, *s.ended);
  } else if (wait_process(s.child, 0, exit_code)) {
    reap(s, exit_code);
  }
  return view(s);
}

// `running` stays true until a poll has called reap, and a new start is refused until then. The
// caller is held for up to 5 seconds; when the child is not reaped in that time, `ended` stays
// empty and the polls go on checking for its end.
void cancel_video_export() {
  ExportState& s = state();
  if (!s.running) return;
  s.cancelled = true;
  // The whole group: the child's own ffmpeg must not go on writing into the exports folder.
  // The next poll reports the outcome.
  int exit_code = 1;
  if (kill_process_group(s.child, kCancelWaitMs, exit_code)) s.ended = exit_code;
  std::cout << "[export] cancelling\n";
}

// The paths stay in the record, so a second call just finds nothing more to remove, and the checks
// for empty paths make a call before the first export do nothing. The finished video is not
// touched.
void remove_export_work_files() {
  ExportState& s = state();
  std::error_code ignored;
  if (!s.work.empty()) fs::remove_all(s.work, ignored);
  if (!s.partial.empty()) fs::remove(s.partial, ignored);
}

void reset_video_export() { reset_run(state()); }

}  // namespace talvok
