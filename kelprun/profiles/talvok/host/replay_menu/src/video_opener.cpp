/*
 * Starts xdg-open on a video without waiting for it, and keeps its process id until a later
 * reap_video_openers call collects the exit status. A failed start shows the message at once, a
 * failed opener when it is reaped.
 */
#include "talvok/host_replay_menu/video_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "talvok/host_replay_menu/replay_menu.h"

extern char** environ;

namespace talvok {
namespace {

// The openers still running, each with the video it opens.
std::vector<std::pair<pid_t, std::filesystem::path>>& running_openers() {
  static std::vector<std::pair<pid_t, std::filesystem::path>> openers;
  return openers;
}

void video_not_opened(const std::filesystem::path& video) {
  show_message("ビデオ", "ビデオを開けませんでした。", video.string());
}

}  // namespace

void open_video(const std::filesystem::path& video) {
  std::string program = "xdg-open";
  std::string argument = video.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    video_not_opened(video);
    return;
  }
  running_openers().emplace_back(pid, video);
}

void reap_video_openers() {
  auto& openers = running_openers();
  for (auto it = openers.begin(); it != openers.end();) {
    int status = 0;
    const pid_t done = waitpid(it->first, &status, WNOHANG);
    // With WNOHANG, 0 means the opener is still running.
    if (done == 0) {
      ++it;
      continue;
    }
    // A failed wait, an end by signal and a nonzero exit code all count as not opened.
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) video_not_opened(it->second);
    // erase returns the next element, so the loop advances here without an increment.
    it = openers.erase(it);
  }
}

}  // namespace talvok
