/*
 * Checks when the program counts as started without a terminal, and that its output then goes to a
 * log file. The decision is a function of three flags. The redirection changes the standard
 * streams of the whole process, so it runs in a forked child that reports success by its exit
 * status, and the parent then reads the log.
 */
#include "talvok/host/console_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "support/temp_dir.h"

namespace talvok {
namespace {

TEST(StartedWithoutTerminal, OnlyWhenNoStreamIsATerminal) {
  EXPECT_TRUE(started_without_terminal(false, false, false));
  EXPECT_FALSE(started_without_terminal(true, false, false));   // output redirected from a shell
  EXPECT_FALSE(started_without_terminal(false, true, false));
  EXPECT_FALSE(started_without_terminal(false, false, true));
  EXPECT_FALSE(started_without_terminal(true, true, true));
}

// Runs the redirection in a child whose standard streams are not terminals (as from a
// desktop launcher) and returns its exit status.
int run_child_without_terminal(const std::filesystem::path& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_in = open("/dev/null", O_RDONLY);
    const int null_out = open("/dev/null", O_WRONLY);
    // Replacing all three descriptors makes the child look the same when the tests themselves are
    // run from a shell.
    dup2(null_in, 0);
    dup2(null_out, 1);
    dup2(null_out, 2);
    const bool moved = log_to_file_if_alone(folder);
    std::cout << "to standard output\n";
    std::cerr << "to the error stream\n";
    std::printf("through printf\n");
    // _exit does not flush stdio buffers, so the three lines reach the log only if they have
    // already left them.
    _exit(moved ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which matches neither expected status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LogToFileIfAlone, EmptiesTheLogAndSendsAllOutputThere) {
  test_support::TempDir dir;
  dir.write_file("TalvokNative.log", "the previous run\n");
  ASSERT_EQ(run_child_without_terminal(dir.path()), 0);
  std::ifstream in(dir.path() / "TalvokNative.log");
  std::stringstream log;
  log << in.rdbuf();
  // Comparing the whole file also shows that the previous run's line is gone.
  EXPECT_EQ(log.str(), "to standard output\nto the error stream\nthrough printf\n");
}

TEST(LogToFileIfAlone, FailsWhenTheLogCannotBeMade) {
  test_support::TempDir dir;
  EXPECT_EQ(run_child_without_terminal(dir.path() / "missing-folder"), 1);
}

}  // namespace
}  // namespace talvok
