// The data install flow on the booted kernel, over a temporary memory-stick folder: the
// messages it shows in order, the installed flag, MainState after it and its paced frames,
// for an absent and an existing copy, every kind of install result, and a lack of room with
// the medium's free room below and above what the install needs, and past 4 GiB.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "game_install_program_program.h"
#include "kelprun/runtime.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/display/display_state.h"
#include "talvok/io/io.h"
#include "talvok/io/memstick.h"
#include "talvok/io/umd.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kNoRoom = 0x80111902;
constexpr u64 kNeeded = 145588224;
constexpr u32 kWord588 = 0x588;

// The fixed messages by a phrase only each holds.
struct Message {
  int id;
  const char* phrase;
};
constexpr Message kMessages[] = {{2, "Delete data?"},     {3, "already exists"}, {4, "140 MB free"},
                                 {5, "was cancelled"},    {6, "set to On"},      {7, "256 MB"}};

struct InstallRun {
  std::vector<int> messages;  // in the order they were shown
  u32 main_state = 0, installed = 0, microseconds = 0, heap_left = 0;
  int installs = 0;  // the install utility's starts
  std::string out;
};

struct InstallCase {
  bool folder = false;
  std::optional<u32> result{};  // the utility's result word; unset: nothing is installed (-1)
  u32 word_588 = 0;
  std::optional<u64> free_room{};
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

InstallRun run_install(const InstallCase& c) {
  test_support::TempDir stick;
  if (c.folder) std::filesystem::create_directories(stick.path() / "PSP" / "SAVEDATA" / "QXRV52804QRN7");
  InstallRun out;
  const auto install = [&](kelprun::Runtime& runtime) {
    test_support::install_drawing(runtime);
    talvok::install_io(runtime);
    talvok::install_umd(runtime);
    talvok::install_utility(runtime);
    talvok::UtilityHooks hooks;
    if (c.result) {
      hooks.gamedata_install_result = [&c](kelprun::Runtime& rt, u32 request) {
        rt.memory.store32(request + kWord588, c.word_588);
        return *c.result;
      };
    }
    talvok::set_utility_hooks(hooks);
    talvok::set_memstick_root(stick.path());
    if (c.free_room) {
      const u64 room = *c.free_room;
      talvok::set_memstick_free_room([room] { return room; });
    }
  };
  talvok::reset_display_state();
  testing::internal::CaptureStdout();
  const test_support::RecompiledRun run =
      test_support::run_booted(game_install_program_program(), install, 40000000);
  out.out = testing::internal::GetCapturedStdout();
  test_support::reset_drawing();
  talvok::reset_utility();
  talvok::set_memstick_root({});
  talvok::set_memstick_free_room(nullptr);
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded) << out.out;
  std::vector<u32> words(run.result.size() / 4);
  std::memcpy(words.data(), run.result.data(), words.size() * 4);
  words.resize(4);
  out.main_state = words[0];
  out.installed = words[1];
  out.microseconds = words[2];
  out.heap_left = words[3];
  // Each message dialog's log line holds its text.
  const std::string start = "[msgdialog] init start:";
  for (std::size_t at = out.out.find(start); at != std::string::npos; at = out.out.find(start, at + 1)) {
    const std::string line = out.out.substr(at, out.out.find("options", at) - at);
    int id = -1;
    for (const Message& m : kMessages) {
      if (line.find(m.phrase) != std::string::npos) id = m.id;
    }
    out.messages.push_back(id);
  }
  out.installs = count(out.out, "[utility] game data install init start");
  return out;
}

TEST(InstallFlow, WithNoCopyTheUtilityInstallsNothingAndTheCancelFollows) {
  const InstallRun r = run_install({});
  EXPECT_EQ(r.messages, (std::vector<int>{4, 5})) << r.out;
  EXPECT_EQ(r.installed, 0u);
  EXPECT_EQ(r.main_state, 1u);
  EXPECT_EQ(r.installs, 1);
  EXPECT_NE(r.out.find("[utility] game data install is not offered"), std::string::npos);
  EXPECT_EQ(r.heap_left, 0u) << "the save buffers go back";
  // Every frame of the flow waits for two vertical blanks: far more than a frame's 16.7 ms
  // per dialog.
  EXPECT_GT(r.microseconds, 2u * 3 * 33000) << "three dialogs' frames";
}

TEST(InstallFlow, AnExistingCopyIsKeptWhenTheQuestionIsAnsweredNo) {
  const InstallRun r = run_install({.folder = true});
  EXPECT_EQ(r.messages, (std::vector<int>{4, 3, 5})) << r.out;
  EXPECT_EQ(r.installs, 0);
  EXPECT_EQ(r.installed, 0u);
  EXPECT_EQ(r.main_state, 1u);
}

TEST(InstallFlow, TheUtilitysResultGivesTheMessageAndTheFlag) {
  struct Case {
    u32 result, word_588;
    int message;
    u32 installed;
  };
  const Case cases[] = {
      {0, 0, 6, 1},           {1, 0, 5, 0},  // installed; cancelled
      {2, 0, 6, 1},           {2, 1, 5, 0},  // 2: installed unless +0x588 is set
      {0x80110001, 0, 5, 0},  {0x7FFFFFFF, 0, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.result << " " << c.word_588);
    const InstallRun r = run_install({.result = c.result, .word_588 = c.word_588});
    EXPECT_EQ(r.messages, (std::vector<int>{4, c.message})) << r.out;
    EXPECT_EQ(r.installed, c.installed);
    EXPECT_EQ(r.installs, 1);
    EXPECT_EQ(r.main_state, 1u);
  }
}

TEST(InstallFlow, ALackOfRoomAsksOnceAndEndsUnlessSomethingWasDeleted) {
  struct Case {
    u64 free_room;
    std::vector<int> messages;
  };
  const Case cases[] = {
      // Too small a medium: the notice, no retry.
      {kNeeded - 32768, {4, 7, 5}},
      // Room enough to make room: the question, answered No, no retry.
      {kNeeded, {4, 2, 5}},
      // Past 4 GiB the room is not taken for its low 32 bits.
      {(u64{1} << 32) + 32768, {4, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free_room);
    const InstallRun r = run_install({.result = kNoRoom, .free_room = c.free_room});
    EXPECT_EQ(r.messages, c.messages) << r.out;
    EXPECT_EQ(r.installs, 1) << "no retry after a declined or impossible delete";
    EXPECT_EQ(r.installed, 0u);
    EXPECT_EQ(r.main_state, 1u);
    EXPECT_NE(r.out.find("SIZES"), std::string::npos) << "the free-room query ran";
  }
}

}  // namespace
