/*
 * Starts a program with fork and execve, sends its output streams to files in a temporary
 * directory and reaps it by polling. The constructor prepares arguments, environment and paths
 * before the fork; running(), wait() and the destructor then share pid_, status_ and ended_. Once
 * ended_ is set the child has been reaped, so its pid is no longer signalled or waited for.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

bool is_display_variable(const std::string& name) { return name == "DISPLAY" || name == "WAYLAND_DISPLAY"; }

// The filters apply to inherited entries only, so a name in both lists ends up set. Names in
// set_env are dropped here as well, or the child would get two entries for one name.
std::vector<std::string> child_environment(const ChildEnvironment& set_env, const std::vector<std::string>& unset_env) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = is_display_variable(name);
    for (const auto& unset : unset_env) dropped |= name == unset;
    for (const auto& [key, value] : set_env) dropped |= name == key;
    if (!dropped) env.push_back(text);
  }
  // A later entry of one name replaces an earlier one, so callers can override defaults.
  const std::size_t inherited = env.size();
  // The search covers only the entries added here: A=1 followed by A=2 leaves the single entry
  // A=2.
  for (const auto& variable : set_env) {
    const std::string prefix = variable.first + "=";
    const auto same = std::find_if(env.begin() + inherited, env.end(),
                                   [&](const std::string& e) { return e.starts_with(prefix); });
    if (same != env.end()) *same = prefix + variable.second;
    else env.push_back(prefix + variable.second);
  }
  return env;
}

// The pointers lead into `texts`, which must outlive them unchanged; execve needs the closing
// null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

RunningChild::RunningChild(const std::vector<std::string>& argv, const ChildEnvironment& set_env,
                           const std::vector<std::string>& unset_env, const std::string& working_dir) {
  // All strings are built before the fork, so the child allocates nothing between fork and execve,
  // where a lock held by another thread of the parent would stay locked.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = child_environment(set_env, unset_env);
  std::vector<char*> arg_pointers = pointers(args);
  std::vector<char*> env_pointers = pointers(env);
  const std::string out_path = (dir_.path() / "out").string();
  const std::string err_path = (dir_.path() / "err").string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Its own process group, so that a kill reaches what it starts too; and it goes when the
    // test does, even one that died without cleaning up.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null_fd = open("/dev/null", O_RDONLY);
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the parent's exit handlers and unflushed streams; a failed setup reads as exit
    // code 127, like a failed execve.
    if (null_fd < 0 || out_fd < 0 || err_fd < 0) _exit(127);
    dup2(null_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
    execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    _exit(127);
  }
}

RunningChild::~RunningChild() {
  if (!ended_ && pid_ > 0) {
    // The group kill fails if the child has not reached setpgid yet, so the pid is killed too.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool RunningChild::running() {
  if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

std::string RunningChild::output_so_far() const { return read_file(dir_.path() / "out"); }

void RunningChild::send_signal(int signal_number) {
  // Unlike the kills, this reaches the child alone and not its group.
  if (!ended_ && pid_ > 0) kill(pid_, signal_number);
}

ChildResult RunningChild::wait(std::chrono::milliseconds timeout) {
  ChildResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      ended_ = true;
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child ended by a signal gives -1 too, with timed_out left false.
  result.exit_code = !result.timed_out && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  result.out = read_file(dir_.path() / "out");
  result.err = read_file(dir_.path() / "err");
  return result;
}

ChildResult run_child(const std::vector<std::string>& argv, const ChildEnvironment& set_env,
                      const std::vector<std::string>& unset_env, const std::string& working_dir,
                      std::chrono::milliseconds timeout) {
  return RunningChild(argv, set_env, unset_env, working_dir).wait(timeout);
}

}  // namespace test_support
