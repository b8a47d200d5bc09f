/*
 * Checks how a child's environment and its command text are built, and how children are started,
 * fed, waited for and killed. The process tests use /bin/sh as the child: run_process fills a
 * ChildProcess, wait_process collects the exit code, and a file the child wrote in a folder named
 * after this process shows what it saw.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "talvok/capture/process.h"

namespace talvok {
namespace {

// Names match whole and in any case: TALVOK_DEV removes both spellings but leaves TALVOK_DEVICE.
// An empty value only removes. Kept entries stay in order, and new values follow in the overrides'
// order.
TEST(ChildEnvironment, DropsOverriddenNamesInAnyCaseAndAppendsValues) {
  const std::vector<std::string> base = {"PATH=/bin", "talvok_dev=1", "TALVOK_DEV=1", "TALVOK_DEVICE=x",
                                         "TALVOK_60HZ=1", "HOME=/root"};
  const EnvironmentOverrides overrides = {{"TALVOK_DEV", ""}, {"TALVOK_60HZ", "0"}, {"TALVOK_WINDOW", "0"}};
  const std::vector<std::string> expected = {"PATH=/bin", "TALVOK_DEVICE=x", "HOME=/root", "TALVOK_60HZ=0",
                                             "TALVOK_WINDOW=0"};
  EXPECT_EQ(child_environment(base, overrides), expected);
}

// An inner quote passes through unchanged, so x"y becomes "x"y", and an empty argument still shows
// as a pair of quotes.
TEST(QuotedCommand, QuotesEveryArgumentWithoutEscaping) {
  EXPECT_EQ(quote_argument(""), "\"\"");
  EXPECT_EQ(quoted_command({"/a b/prog", "", "x\"y"}), "\"/a b/prog\" \"\" \"x\"y\"");
}

class RunProcess : public ::testing::Test {
 protected:
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("run_process_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // A missing file reads as empty, which the wait for the pid file below relies on.
  std::string read(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

// `${NAME-gone}` prints gone only for an unset name, not for an empty one, so this proves that the
// variable was removed although the override spells it in another case.
TEST_F(RunProcess, PassesArgumentsVerbatimAndTheOverriddenEnvironment) {
  setenv("RUN_PROCESS_DROPPED", "1", 1);
  const std::string out = (folder / "out.txt").string();
  // A quote and a blank in an argument stay one argument: nothing goes through a shell.
  const std::vector<std::string> arguments = {
      "/bin/sh", "-c", "printf '%s|%s|%s|%s' \"$1\" \"$RUN_PROCESS_SET\" \"${run_process_dropped-gone}\" \"${RUN_PROCESS_DROPPED-gone}\" > \"$2\"",
      "sh", "a \" b; rm -rf x", out};
  ChildProcess child;
  ASSERT_TRUE(run_process(arguments, {{"RUN_PROCESS_SET", "yes"}, {"run_process_DROPPED", ""}}, child, nullptr));
  int code = -1;
  ASSERT_TRUE(wait_process(child, -1, code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read(out), "a \" b; rm -rf x|yes|gone|gone");
  unsetenv("RUN_PROCESS_DROPPED");
}

TEST_F(RunProcess, FeedsStandardInputThroughThePipe) {
  const std::string out = (folder / "in.txt").string();
  ChildProcess child;
  int input = -1;
  ASSERT_TRUE(run_process({"/bin/sh", "-c", "cat > \"$1\"", "sh", out}, {}, child, &input));
  ASSERT_GE(input, 0);
  ASSERT_EQ(write(input, "frames", 6), 6);
  // cat ends only at the end of its input; without this close the unlimited wait below would never
  // return.
  close(input);
  int code = -1;
  ASSERT_TRUE(wait_process(child, -1, code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read(out), "frames");
}

TEST_F(RunProcess, ReportsExitCodesAndMissingPrograms) {
  ChildProcess child;
  ASSERT_TRUE(run_process({"/bin/sh", "-c", "exit 7"}, {}, child, nullptr));
  int code = -1;
  ASSERT_TRUE(wait_process(child, -1, code));
  EXPECT_EQ(code, 7);
  // A program that cannot be started is reported by run_process itself, not through an exit code;
  // an empty argument list is refused too.
  EXPECT_FALSE(run_process({(folder / "absent").string()}, {}, child, nullptr));
  EXPECT_FALSE(run_process({}, {}, child, nullptr));
}

TEST_F(RunProcess, KillingTheGroupEndsTheChildrenOfTheChild) {
  const std::string pid_file = (folder / "grandchild.pid").string();
  ChildProcess child;
  ASSERT_TRUE(run_process({"/bin/sh", "-c", "sleep 30 & echo $! > \"$1\"; wait", "sh", pid_file}, {}, child, nullptr));
  int code = -1;
  // The shell is still waiting for its sleep, so the 100 ms limit runs out and the child stays
  // usable for the kill.
  EXPECT_FALSE(wait_process(child, 100, code));
  for (int i = 0; i < 200 && read(pid_file).empty(); ++i) usleep(10000);
  const pid_t grandchild = std::atoi(read(pid_file).c_str());
  // An empty file would give 0, and kill with pid 0 addresses the caller's own process group.
  ASSERT_GT(grandchild, 0);
  ASSERT_TRUE(kill_process_group(child, 5000, code));
  // A child ended by a signal reports 128 plus its number, as shells do: SIGKILL is 9, so 137.
  EXPECT_EQ(code, 128 + 9);
  // Signal 0 only asks whether the process exists. A killed process still exists until it is
  // reaped, so the question is repeated for up to two seconds.
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    // The grandchild's parent is the shell, now gone; it is reaped by init once killed.
    gone = kill(grandchild, 0) != 0;
    if (!gone) usleep(10000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace talvok
