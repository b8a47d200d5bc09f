/*
 * Starts a program as a child process and blocks until it ends. The child reads /dev/null, works
 * in the given folder and writes both output streams to the log descriptor, if there is one. The
 * result tells whether it started, not how it ended.
 */
#include <cerrno>

#include <fcntl.h>

#include <spawn.h>
#include <sys/wait.h>

#include "talvok/host/viewer_launcher.h"

extern char** environ;

namespace talvok {

bool run_host(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& folder, int log) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not grow or change until the spawn is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A negative log means no log file, and the child then keeps the launcher's own output streams.
  // The dup2 copies stay open in the child although launcher_main opens the log close-on-exec.
  if (log >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
  }
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  // A signal can interrupt the wait, so EINTR waits again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace talvok
