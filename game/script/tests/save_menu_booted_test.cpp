// The save menus' scripts (save_menu_program.cpp) on the booted kernel with the host's
// savedata utility over a temporary memory stick: a save whose file appears, a second boot
// that loads it back into the record, and message dialogs answered by the utility's answer
// entry or, without one, as the host answers on its own; then the power wait.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "game_script_save_menu_program_program.h"
#include "save_stick_boot.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/utility/utility.h"

namespace {

using kelprun::u32;
using kelprun::u8;

enum Script : u8 { kSave, kLoad, kAnswers };
constexpr u32 kFrameLimit = 3000;

// The words a run left: the frames, the script's globals, the option and the blocks kept.
struct MenuRun {
  u32 frames = 0;
  std::vector<u32> globals;
  u32 volume = 0, blocks_kept = 0;
  std::string out;
};

MenuRun boot(const std::filesystem::path& stick, Script script, const talvok::UtilityHooks& hooks = {}) {
  const std::vector<u8> input = {script};
  const save_test::StickBoot booted = save_test::boot_with_stick(
      game_script_save_menu_program_program(), stick, test_support::GameDiscSpec{}, input, 400000000, hooks);
  MenuRun run;
  run.out = booted.out;
  EXPECT_EQ(booted.run.stop_reason, test_support::kAllThreadsEnded) << run.out;
  std::vector<u32> words(booted.run.result.size() / 4);
  std::memcpy(words.data(), booted.run.result.data(), words.size() * 4);
  // The result buffer is longer than what the run put into it.
  if (words.size() < 2 || words.size() < 4 + std::size_t{words[1]}) {
    ADD_FAILURE() << "no complete result\n" << run.out;
    return run;
  }
  run.frames = words[0];
  run.globals.assign(words.begin() + 2, words.begin() + 2 + words[1]);
  run.volume = words[2 + words[1]];
  run.blocks_kept = words[3 + words[1]];
  return run;
}

TEST(SaveMenuBooted, AScriptSavesAndASecondBootLoadsTheSaveBack) {
  test_support::TempDir stick;
  const MenuRun saved = boot(stick.path(), kSave);
  ASSERT_EQ(saved.globals.size(), 4u);
  EXPECT_LT(saved.frames, kFrameLimit) << "the script ended";
  EXPECT_GT(saved.globals[0], 1u) << "the dialog took frames to close";
  EXPECT_EQ(saved.globals[1], 0u) << "saved\n" << saved.out;
  EXPECT_EQ(saved.globals[2], 0u) << "no dialog left";
  EXPECT_EQ(saved.globals[3], 1u);
  EXPECT_EQ(saved.blocks_kept, 0u) << "the buffers went back";
  const std::filesystem::path folder = stick.path() / "PSP" / "SAVEDATA" / "QXRV528040000";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "DATA.BIN")) << saved.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "PARAM.SFO"));

  const MenuRun loaded = boot(stick.path(), kLoad);
  ASSERT_EQ(loaded.globals.size(), 5u);
  EXPECT_GT(loaded.globals[0], 1u);
  EXPECT_EQ(loaded.globals[1], 0u) << "loaded\n" << loaded.out;
  EXPECT_EQ(loaded.globals[2], 2u) << "another save than the record in play";
  EXPECT_EQ(loaded.globals[3], 1u) << "after it was taken: the same save";
  EXPECT_EQ(loaded.globals[4], 1u);
  EXPECT_EQ(loaded.volume, 77u) << "the first boot's option is back";
  EXPECT_EQ(loaded.blocks_kept, 0u);
}

// The answer entry answers each dialog (1, 2, 3 in turn); without it the host answers No to a
// Yes/No question and OK to a text. The power wait sees the busy bits 0x01, 0x20, 0x40, 0x80.
TEST(SaveMenuBooted, MessageAnswersComeFromTheAnswerEntryOrTheHostAndThePowerWaitSeesTheBusyBits) {
  struct Case {
    const char* name;
    bool entry;
    std::vector<u32> answers;
  };
  const Case cases[] = {{"answer entry", true, {1, 2, 3}}, {"host", false, {2, 1, 2}}};
  for (const Case& c : cases) {
    test_support::TempDir stick;
    talvok::UtilityHooks hooks;
    u32 next = 0;
    if (c.entry) hooks.msg_dialog_button = [&next](u32) { return ++next; };
    const MenuRun r = boot(stick.path(), kAnswers, hooks);
    ASSERT_EQ(r.globals.size(), 7u) << c.name;
    EXPECT_EQ(std::vector<u32>(r.globals.begin(), r.globals.begin() + 3), c.answers) << c.name << "\n" << r.out;
    EXPECT_EQ(std::vector<u32>(r.globals.begin() + 3, r.globals.end()), (std::vector<u32>{0, 1, 1, 1}))
        << c.name;
    EXPECT_EQ(r.blocks_kept, 0u) << c.name;
  }
}

}  // namespace
