/*
 * Starts child processes, optionally with a pipe to their standard input, and waits for or kills
 * them. Starting fills in the child's process id, which waiting and killing use and which becomes
 * -1 once the child is collected. A pipe's write end passes to the caller, who closes it to signal
 * the end of input.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "talvok/capture/process.h"

extern char** environ;

namespace talvok {
namespace {

constexpr int kPipeBytes = 0x400000;

std::string_view entry_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Ignores case, so an override of Path also replaces PATH.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<std::string> own_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

// The pointers lead into the given strings, which must outlive the list unchanged. The closing
// null is what exec expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

// A signal gives 128 plus its number, as in a shell: SIGKILL, 9, becomes 137.
int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// The input pipe: both ends closed on exec, the read end becomes the child's standard input.
bool open_input_pipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  // As large as the system allows up to 4 MiB.
  int size = -1;
  // Linux refuses sizes above the user's limit, so the request halves from 4 MiB down to 64 KiB.
  // If all are refused, the pipe keeps its default size.
  for (int asked = kPipeBytes; size < 0 && asked >= 0x10000; asked /= 2) size = fcntl(ends[1], F_SETPIPE_SZ, asked);
  std::printf("[capture] encoder pipe of %d bytes\n", size > 0 ? size : fcntl(ends[1], F_GETPIPE_SZ));
  return true;
}

}  // namespace

// An override with an empty value removes the variable. Base entries without an equals sign are
// kept as they are.
std::vector<std::string> child_environment(const std::vector<std::string>& base, const EnvironmentOverrides& overrides) {
  std::vector<std::string> entries = base;
  for (const auto& [name, value] : overrides) {
    std::erase_if(entries, [&name](const std::string& entry) {
      return entry.find('=') != std::string::npos && same_name(entry_name(entry), name);
    });
    if (!value.empty()) entries.push_back(name + "=" + value);
  }
  return entries;
}

bool run_process(const std::vector<std::string>& arguments, const EnvironmentOverrides& overrides, ChildProcess& child,
                 int* input, ProcessGroup group) {
  child = {};
  if (arguments.empty()) return false;
  int ends[2] = {-1, -1};
  if (input != nullptr && !open_input_pipe(ends)) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy on standard input stays open across exec while both original ends close. A child that
  // kept the write end would not see its input end.
  if (input != nullptr) posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own group, and the broken-pipe signal back to its default even where ours is ignored.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  const short group_flag = group == ProcessGroup::own ? POSIX_SPAWN_SETPGROUP : 0;
  posix_spawnattr_setflags(&attributes, static_cast<short>(group_flag | POSIX_SPAWN_SETSIGDEF));

  std::vector<std::string> argument_texts = arguments;
  std::vector<std::string> environment = child_environment(own_environment(), overrides);
  std::vector<char*> argv = pointers(argument_texts);
  std::vector<char*> envp = pointers(environment);
  pid_t pid = -1;
  // A program name without a slash is looked up on PATH.
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  // With this copy open, writes after the child's death would fill the pipe and block instead of
  // failing.
  if (input != nullptr) close(ends[0]);
  if (failed != 0) {
    if (input != nullptr) close(ends[1]);
    return false;
  }
  child.pid = pid;
  if (input != nullptr) *input = ends[1];
  return true;
}

// A negative timeout blocks until the child ends, and zero checks once. False leaves exit_code
// untouched and the child still to be collected.
bool wait_process(ChildProcess& child, int timeout_ms, int& exit_code) {
  if (child.pid <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(child.pid, &status, timeout_ms < 0 ? 0 : WNOHANG);
    if (got == child.pid) {
      exit_code = exit_code_of(status);
      // The system may give the id to another process now, so it must not be used again.
      child.pid = -1;
      return true;
    }
    // Happens when the child was already collected elsewhere; its true code is lost and 1 stands
    // in.
    if (got < 0 && errno != EINTR) {
      exit_code = 1;
      child.pid = -1;
      return true;
    }
    if (timeout_ms >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
    if (timeout_ms >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Needs a child started in its own group, because the negative id addresses the group led by that
// child.
bool kill_process_group(ChildProcess& child, int timeout_ms, int& exit_code) {
  if (child.pid <= 0) return false;
  kill(-child.pid, SIGKILL);
  return wait_process(child, timeout_ms, exit_code);
}

}  // namespace talvok
