/*
 * Tests that saving replaces a replay completely or leaves the old one as it was. Two tests fork a
 * child that saves over an existing file, one killed just before the rename and one stopped by a
 * file size limit, while the parent checks the folder and the old bytes. The child ends with _exit
 * or a signal so that it never returns into the test runner.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "kelprun/atomic_file.h"
#include "support/temp_dir.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// Slot 0's buttons change on every tick, so the text grows by more than 60 bytes per tick; 20000
// ticks come to over a megabyte.
ReplayData replay_of_ticks(kelprun::u32 ticks) {
  ReplayData d;
  d.recorded = "2026-11-19T21:05:33";
  d.ticks = ticks;
  ReplayTick tick;
  tick.present = {1, 1, 0, 0};
  for (kelprun::u32 t = 0; t < ticks; ++t) {
    tick.inputs[0].buttons = t;  // a new "i" line every tick
    d.inputs.push_back(tick);
  }
  return d;
}

std::vector<fs::path> folder_entries(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Global because the hook receives nothing but a path; set in the child before the save.
int pause_pipe = -1;

// Tells the parent that the temporary is written and flushed, then waits to be killed.
void hold_before_rename(const fs::path&) {
  const char ready = 'r';
  if (::write(pause_pipe, &ready, 1) != 1) _exit(3);
  for (;;) ::pause();
}

TEST(SaveReplayFile, MakesTheFolderAndReplacesAnOlderFileWhole) {
  test_support::TempDir dir;
  const fs::path path = dir.path() / "new" / "folder" / "a.qrnr";
  ASSERT_TRUE(save_replay_file(replay_of_ticks(3), path));
  ASSERT_TRUE(save_replay_file(replay_of_ticks(5), path));
  ReplayData back;
  std::string error;
  ASSERT_TRUE(read_replay_path(path, back, error, false)) << error;
  EXPECT_EQ(back, replay_of_ticks(5));
  // The exact list also proves that no temporary was left behind.
  EXPECT_EQ(folder_entries(path.parent_path()), std::vector<fs::path>{"a.qrnr"});
  EXPECT_FALSE(save_replay_file(replay_of_ticks(1), dir.path() / "new"));  // a folder there
}

TEST(SaveReplayFile, AnOldReplayStaysWholeWhenTheSaverIsKilledBeforeTheRename) {
  test_support::TempDir dir;
  const fs::path path = dir.path() / "match.qrnr";
  ASSERT_TRUE(save_replay_file(replay_of_ticks(4), path));
  const std::string before = test_support::read_file(path);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    pause_pipe = fds[1];
    // Set after the fork, so the parent's own saves do not pause.
    kelprun::set_atomic_rename_pause(hold_before_rename);
    save_replay_file(replay_of_ticks(20000), path);
    _exit(4);  // never reached: the parent kills the child inside the save
  }
  ::close(fds[1]);
  char ready = 0;
  // Waits for the child's byte. As the parent has closed its write end, a child that dies early
  // gives 0 here instead of a hang.
  ASSERT_EQ(::read(fds[0], &ready, 1), 1);
  ::close(fds[0]);
  // Listed while the child is still paused, so the temporary is there to be seen.
  const auto during = folder_entries(dir.path());
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The new replay stood complete in a hidden temporary while the old one kept its name.
  ASSERT_EQ(during.size(), 2u);
  // The order of directory entries is unspecified, so the names are checked without relying on it.
  for (const fs::path& name : during) {
    if (name != "match.qrnr") {
      EXPECT_EQ(name.string().front(), '.') << name;
    }
  }
  EXPECT_EQ(test_support::read_file(path), before);
}

TEST(SaveReplayFile, AFailedWriteLeavesTheOldReplayAndNoTemporary) {
  test_support::TempDir dir;
  const fs::path path = dir.path() / "match.qrnr";
  ASSERT_TRUE(save_replay_file(replay_of_ticks(4), path));
  const std::string before = test_support::read_file(path);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the child
    // Set in the child because the limit holds for the whole process; 4096 bytes is far less than
    // the new replay needs.
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    // Inverted on purpose: a failed save exits with 0, the result the parent expects.
    _exit(save_replay_file(replay_of_ticks(20000), path) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
  EXPECT_EQ(test_support::read_file(path), before);
  EXPECT_EQ(folder_entries(dir.path()), std::vector<fs::path>{"match.qrnr"});
}

}  // namespace
}  // namespace talvok
