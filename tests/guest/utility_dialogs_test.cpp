// The game's system-dialog requests, sent by a guest program on the booted kernel: the codes
// and virtual times of every call and the memory-stick tree they leave.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/psf/param_sfo.h"
#include "talvok/utility/savedata_store.h"
#include "talvok/utility/utility.h"
#include "utility_dialogs.h"
#include "utility_dialogs_program.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u8;

// Three 32-bit words, 12 bytes without padding, in the order the guest logs them. split_log copies
// raw bytes over it, so neither the order nor the size may change.
struct Entry {
  u32 call;
  u32 v0;
  u32 time;
};

using Scenes = std::map<u32, std::vector<Entry>>;

// One slice of the scheduler (100 µs) may fall between two time reads.
constexpr u32 kSlice = 100;

// Walks 12-byte records and stops at the first whose call is 0, taken as the unused rest of the
// result, or when fewer than 12 bytes remain. Records before the first mark fall into scene 0.
Scenes split_log(const std::vector<u8>& result) {
  Scenes scenes;
  u32 scene = 0;
  for (std::size_t at = 0; at + 12 <= result.size(); at += 12) {
    Entry e;
    std::memcpy(&e, result.data() + at, 12);
    if (e.call == 0) break;
    // The scene switches before the record is stored, so a mark is entry 0 of its own scene and
    // the first real call is entry 1. The fixed indexes in the tests rest on that.
    if (e.call == CALL_MARK) scene = e.v0;
    scenes[scene].push_back(e);
  }
  return scenes;
}

// The expected contents of DATA.BIN. i * 7 repeats every 256 bytes, so i >> 9 adds one per
// 512-byte block to make neighbouring blocks differ: with seed 1, byte 0 is 1 and byte 512 is 2.
std::vector<u8> pattern(u32 seed) {
  std::vector<u8> data(147456);
  for (u32 i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i * 7u + seed + (i >> 9));
  return data;
}

std::vector<u8> file_bytes(const fs::path& path) {
  const std::string text = test_support::read_file(path);
  return {text.begin(), text.end()};
}

// Folders count as names too, and nothing below them is listed. The set makes the result
// independent of directory order.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// One guest run serves every test: SetUpTestSuite plays all scenes, and the tests compare the log,
// the statistics and the files left at the end. A file check therefore sees the effect of later
// scenes as well.
class UtilityDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    memstick = new test_support::TempDir;
    // Where the failing save's data file would go stands a folder.
    fs::create_directories(memstick->path() / "PSP" / "SAVEDATA" / "QXRV528040000" / "DATA2.BIN");
    set_memstick_dir(memstick->path());
    // The third argument caps the run at 10,000,000 dispatches. The last callback copies the
    // statistics while the runtime still exists, before reset_utility() runs.
    run = new test_support::RecompiledRun(test_support::run_booted(
        utility_dialogs_program(), [](kelprun::Runtime& runtime) { install_utility(runtime); }, 10000000,
        [](kelprun::Runtime&) { stats = utility_stats(); }));
    scenes = split_log(run->result);
    reset_utility();
  }
  static void TearDownTestSuite() {
    delete run;
    delete memstick;
  }

  fs::path save_folder(const char* name) const { return memstick->path() / "PSP" / "SAVEDATA" / name; }

  // Entries of one call kind in a scene, in order.
  static std::vector<Entry> calls(u32 scene, u32 call) {
    std::vector<Entry> out;
    // operator[] adds an empty scene when the guest never reached it, so a missing scene gives an
    // empty list and not an error. The size checks in the tests have to catch it.
    for (const Entry& e : scenes[scene]) {
      if (e.call == call) out.push_back(e);
    }
    return out;
  }

  // The savedata dialog's run in a scene: a start, polls until running, updates until it
  // finished, the request's result and the shutdown.
  static void expect_dialog_run(u32 scene, u32 updates_to_finish, u32 result, u32 update_speed_label) {
    // The speed only labels failures; its effect is checked through updates_to_finish.
    SCOPED_TRACE("scene " + std::to_string(scene) + " speed " + std::to_string(update_speed_label));
    const std::vector<Entry>& log = scenes[scene];
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[1].call, u32{CALL_SAVEDATA_START});
    EXPECT_EQ(log[1].v0, 0u);
    const u32 started = log[1].time;
    EXPECT_EQ(log[2].v0, 1u);  // initialize
    // An update while the dialog opens is refused at once.
    EXPECT_EQ(log[3].call, u32{CALL_SAVEDATA_UPDATE});
    EXPECT_EQ(log[3].v0, 0x80110001u);
    EXPECT_LE(log[3].time - log[2].time, kSlice);
    std::size_t i = 4;
    // This loop and the checks after it pin the change to running from both sides: each 1 is read
    // less than 200000 µs after the start's logged time, the first 2 at that time or later.
    while (i < log.size() && log[i].call == CALL_SAVEDATA_STATUS && log[i].v0 == 1) {
      EXPECT_LT(log[i].time - started, 200000u);
      ++i;
    }
    ASSERT_LT(i, log.size());
    EXPECT_EQ(log[i].v0, 2u);  // running from 200000 µs on
    EXPECT_GE(log[i].time - started, 200000u);
    ++i;
    u32 updates = 0;
    while (i < log.size() && log[i].call == CALL_SAVEDATA_UPDATE) {
      EXPECT_EQ(log[i].v0, 0u);
      // The first wait is measured from the poll that read 2, the later ones from the previous
      // update. Any other call in between would end the loop early and fail the count.
      const u32 waited = log[i].time - log[i - 1].time;
      EXPECT_GE(waited, 300u);
      EXPECT_LE(waited, 300u + kSlice);
      ++updates;
      ++i;
    }
    EXPECT_EQ(updates, updates_to_finish);
    // Covers the four entries read next: the finished poll, the check, the shutdown and the poll
    // after it.
    ASSERT_LT(i + 3, log.size());
    EXPECT_EQ(log[i].v0, 3u);  // finished
    EXPECT_EQ(log[i + 1].call, u32{CALL_CHECK});
    EXPECT_EQ(log[i + 1].v0, result);
    // The caller's priority (32) is not below the dialog's threads: none after a timed 2000 µs.
    EXPECT_EQ(log[i + 2].call, u32{CALL_SAVEDATA_SHUTDOWN});
    EXPECT_EQ(log[i + 2].v0, 0u);
    EXPECT_GE(log[i + 2].time - log[i + 1].time, 135u);
    EXPECT_LE(log[i + 2].time - log[i + 1].time, 135u + kSlice);
    EXPECT_EQ(log[i + 3].v0, 4u);
    // Follows the unbroken run of polls to its end. By the last one the state must have gone from
    // 4 to 0, and that poll must lie at least 2000 µs after the shutdown.
    std::size_t last = i + 3;
    while (last + 1 < log.size() && log[last + 1].call == CALL_SAVEDATA_STATUS) ++last;
    EXPECT_EQ(log[last].v0, 0u);
    EXPECT_GE(log[last].time - log[i + 2].time, 2000u);
  }

  // Static because SetUpTestSuite is, and because GoogleTest builds a new fixture object for each
  // test.
  static test_support::TempDir* memstick;
  static test_support::RecompiledRun* run;
  static Scenes scenes;
  static std::string stats;
};

test_support::TempDir* UtilityDialogs::memstick = nullptr;
test_support::RecompiledRun* UtilityDialogs::run = nullptr;
Scenes UtilityDialogs::scenes;
std::string UtilityDialogs::stats;

TEST_F(UtilityDialogs, TheRunEndsNormally) {
  EXPECT_EQ(run->stop_reason, test_support::kAllThreadsEnded);
  // count() and not [], which would add the scene and so hide that its mark is absent.
  ASSERT_EQ(scenes.count(SCENE_END), 1u);
}

TEST_F(UtilityDialogs, ModulesLoadInTheGamesOrderAndTheRefusalsCostTimeToo) {
  const std::vector<Entry> loads = calls(SCENE_MODULES, CALL_LOAD_MODULE);
  // Fifteen loads: three refusals and twelve successes, the same counts as in the statistics
  // below.
  const std::vector<u32> expected = {0x8002013C, 0x80111101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80111102, 0};
  ASSERT_EQ(loads.size(), expected.size());
  u32 previous = scenes[SCENE_MODULES][0].time;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(loads[i].v0, expected[i]) << i;
    const u32 delay = i + 1 == loads.size() ? 130 : 25000;  // 0x3FF last
    EXPECT_GE(loads[i].time - previous, delay) << i;
    EXPECT_LE(loads[i].time - previous, delay + kSlice) << i;
    previous = loads[i].time;
  }
  // The ids stand in ascending order, not in load order: 0x3FF is loaded last but comes before
  // 0x400.
  EXPECT_NE(stats.find("Utility: 12 modules loaded (3 failed loads) 0x00000100 0x00000102 0x00000103 0x00000104 "
                       "0x00000105 0x00000106 0x00000300 0x00000301 0x00000302 0x000003FF 0x00000400 0x00000401\n"),
            std::string::npos)
      << stats;
}

TEST_F(UtilityDialogs, SaveAtSpeedOneFinishesAfterItsClosingDelay) {
  // Confirm, write, start the delay, then twelve 1/60 s steps to 0.2 s.
  expect_dialog_run(SCENE_SAVE, 15, 0, 1);
  const fs::path folder = save_folder("QXRV528040000");
  EXPECT_EQ(file_bytes(folder / "DATA.BIN"), pattern(1));
  std::vector<u8> icon0(64);
  for (u32 i = 0; i < icon0.size(); ++i) icon0[i] = static_cast<u8>(0xA0 + i);
  EXPECT_EQ(file_bytes(folder / "ICON0.PNG"), icon0);
  EXPECT_EQ(fs::file_size(folder / "PIC1.PNG"), 96u);
}

TEST_F(UtilityDialogs, AFailedSaveFinishesWithItsCodeAndLeavesTheEarlierSaveByteForByte) {
  expect_dialog_run(SCENE_SAVE_FAILS, 15, 0x80110383, 1);
  const fs::path folder = save_folder("QXRV528040000");
  // Exactly the first save's files: no temporary file, no new data, the first PARAM.SFO.
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"DATA.BIN", "DATA2.BIN", "ICON0.PNG", "PARAM.SFO", "PIC1.PNG"}));
  EXPECT_EQ(file_bytes(folder / "DATA.BIN"), pattern(1));
  // The list names DATA.BIN alone. Just its 8 letters are copied, and the zero fill ends the name.
  std::vector<u8> list(3168, 0);
  std::memcpy(list.data(), "DATA.BIN", 8);
  auto text = [](const char* t, u32 max) { return SfoValue{SfoKind::kString, 0, t, {}, max}; };
  const SfoMap expected = {
      {"CATEGORY", text("MS", 4)},
      {"PARENTAL_LEVEL", {SfoKind::kInteger, 1, {}, {}, 4}},
      {"SAVEDATA_DETAIL", text("A fighting game of seven realms.", 1024)},
      {"SAVEDATA_DIRECTORY", text("QXRV528040000", 64)},
      {"SAVEDATA_FILE_LIST", {SfoKind::kBytes, 0, {}, list, 3168}},
      {"SAVEDATA_PARAMS", {SfoKind::kBytes, 0, {}, std::vector<u8>(128, 0), 128}},
      {"SAVEDATA_TITLE", text("Save Data", 128)},
      {"TITLE", text("TALVOK: Quorrin 7", 128)},
  };
  // The expected bytes come from the project's own writer, so this compares the fields and their
  // sizes, not the file format itself.
  EXPECT_EQ(file_bytes(folder / "PARAM.SFO"), *write_param_sfo(expected));
}

TEST_F(UtilityDialogs, LoadAtSpeedTwoFillsTheClearedBuffer) {
  // Confirm, load, start the delay, then six 2/60 s steps.
  expect_dialog_run(SCENE_LOAD, 9, 0, 2);
  // checks[0], the dialog's result, is already compared in expect_dialog_run.
  const std::vector<Entry> checks = calls(SCENE_LOAD, CALL_CHECK);
  ASSERT_EQ(checks.size(), 4u);
  EXPECT_EQ(checks[1].v0, 1u);       // the buffer holds the first save's data
  EXPECT_EQ(checks[2].v0, 147456u);  // data size
  EXPECT_EQ(checks[3].v0, 1021u);    // bind
}

TEST_F(UtilityDialogs, AutosaveAndAutoloadFinishOnTheirSecondUpdate) {
  const std::vector<Entry> save = calls(SCENE_AUTOSAVE, CALL_SAVEDATA_UPDATE);
  ASSERT_EQ(save.size(), 2u);
  const std::vector<Entry> status = calls(SCENE_AUTOSAVE, CALL_SAVEDATA_STATUS);
  ASSERT_GE(status.size(), 2u);
  // The last two polls read 3 and then 0. The shutdown is over before the guest can poll again, so
  // the 4 that expect_dialog_run sees does not appear.
  EXPECT_EQ(status[status.size() - 2].v0, 3u);
  EXPECT_EQ(calls(SCENE_AUTOSAVE, CALL_CHECK).at(0).v0, 0u);
  // From priority 40, below the request's 16 and 17, the shutdown is done at once.
  const Entry shutdown = calls(SCENE_AUTOSAVE, CALL_SAVEDATA_SHUTDOWN).at(0);
  const Entry before = calls(SCENE_AUTOSAVE, CALL_CHECK).at(0);
  // 135 µs for the call plus the 2000 µs of closing, which here pass inside the call.
  EXPECT_GE(shutdown.time - before.time, 2135u);
  EXPECT_LE(shutdown.time - before.time, 2135u + kSlice);
  EXPECT_EQ(status.back().v0, 0u);
  EXPECT_EQ(file_bytes(save_folder("QXRV528040001") / "DATA.BIN"), pattern(3));

  EXPECT_EQ(calls(SCENE_AUTOLOAD, CALL_SAVEDATA_UPDATE).size(), 2u);
  const std::vector<Entry> checks = calls(SCENE_AUTOLOAD, CALL_CHECK);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].v0, 0u);
  EXPECT_EQ(checks[1].v0, 1u);
}

TEST_F(UtilityDialogs, LoadWithoutTheDataFileFinishesAfterTwelveMoreUpdatesWithNoData) {
  expect_dialog_run(SCENE_LOAD_NO_FILE, 13, 0x80110307, 1);
  // Ten refused starts (the names, the size, the alignment); the failed save wrote nothing.
  EXPECT_NE(stats.find("\nSavedata dialog: 18 starts (10 failed), 110 status polls, 62 updates, 7 shutdowns, "
                       "1 no-data, 2 loaded, 3 written, status none\n"),
            std::string::npos)
      << stats;
}

TEST_F(UtilityDialogs, BadNamesAreRefusedAndTheCheckedNamesAreKept) {
  const std::vector<Entry> starts = calls(SCENE_NAMES, CALL_SAVEDATA_START);
  // Ten refusals, the failed starts of the statistics, and then one accepted start.
  const std::vector<u32> expected = {0x80110004, 0x80110004, 0x80110004, 0x80110004, 0x80110004, 0x80110004,
                                     0x80110004, 0x80110004, 0x80110004, 0x80000004, 0};
  ASSERT_EQ(starts.size(), expected.size());
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i].v0, expected[i]) << i;
  EXPECT_EQ(calls(SCENE_NAMES, CALL_CHECK).at(0).v0, 0u);
  // The save written after "../../x" went into the request lands where the start named it.
  EXPECT_EQ(file_bytes(save_folder("QXRV528040002") / "DATA.BIN"), pattern(4));
  // From SAVEDATA, "../../x" would lead to the memory stick's root, so each level must hold
  // exactly the expected names.
  EXPECT_EQ(names_in(memstick->path()), std::set<std::string>{"PSP"});
  EXPECT_EQ(names_in(memstick->path() / "PSP"), std::set<std::string>{"SAVEDATA"});
  EXPECT_EQ(names_in(memstick->path() / "PSP" / "SAVEDATA"),
            (std::set<std::string>{"QXRV528040000", "QXRV528040001", "QXRV528040002"}));
}

TEST_F(UtilityDialogs, MessageDialogsAnswerThemselves) {
  const std::vector<Entry>& log = scenes[SCENE_MESSAGES];
  const std::vector<Entry> starts = calls(SCENE_MESSAGES, CALL_MSG_START);
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[3].v0, 0x80110004u);  // 700 bytes
  const std::vector<Entry> checks = calls(SCENE_MESSAGES, CALL_CHECK);
  // The three accepted dialogs log three checks each; the refused fourth logs none.
  ASSERT_EQ(checks.size(), 9u);
  // Per dialog: result, dialog result, button (572 bytes: not written).
  const std::vector<u32> expected = {0, 0, 0xEEEEEEEE, 0, 0, 2, 0, 0, 1};
  for (std::size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(checks[i].v0, expected[i]) << i;
  // A savedata poll is refused while the dialog is of the message kind. These three loops also
  // pass when no such call was logged.
  for (const Entry& e : calls(SCENE_MESSAGES, CALL_SAVEDATA_STATUS)) EXPECT_EQ(e.v0, 0x80110005u);
  for (const Entry& e : calls(SCENE_MESSAGES, CALL_MSG_UPDATE)) EXPECT_EQ(e.v0, 0u);
  for (const Entry& e : calls(SCENE_MESSAGES, CALL_MSG_SHUTDOWN)) EXPECT_EQ(e.v0, 0u);
  // Each dialog runs from 200000 µs after its start, and the shutdown takes 2000 µs.
  u32 started = 0;
  bool finished = false;
  for (const Entry& e : log) {
    // A refused start changes neither variable; only an accepted one begins a new time base.
    if (e.call == CALL_MSG_START && e.v0 == 0) {
      started = e.time;
      finished = false;
    }
    if (e.call != CALL_MSG_STATUS) continue;
    if (e.v0 == 1) {
      EXPECT_LT(e.time - started, 200000u);
    } else if (e.v0 == 2) {
      EXPECT_GE(e.time - started, 200000u);
    } else if (e.v0 == 3) {
      finished = true;
    } else if (e.v0 == 0) {
      // finished is cleared at each accepted start, so a 0 needs this dialog's own 3 before it.
      EXPECT_TRUE(finished);
    }
  }
}

TEST_F(UtilityDialogs, AStartOfOneKindClosesTheOtherKindsDialog) {
  const std::vector<Entry>& log = scenes[SCENE_KINDS];
  ASSERT_EQ(log.size(), 7u);
  const std::vector<u32> expected = {0, 0, 0x80110005, 0, 0x80110005, 1};
  // Entry 0 is the mark, hence i + 1. Only the results are compared, not which calls gave them.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log[i + 1].v0, expected[i]) << i;
}

}  // namespace
}  // namespace talvok
