/*
 * Exercises file naming, the compatibility check, the folder scan and deletion, using temporary
 * folders for whatever touches the disk. The cases start from one shared versus match and change
 * only the fields under test, so an unexpected result points at the changed field.
 */
#include "talvok/replay_folder/replay_folder.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// A match that passes every compatibility test at 60 Hz: the simulation generation keeps its
// default of 2, and there are no needs and no alternate art.
ReplayData versus_match() {
  ReplayData d;
  d.recorded = "2026-11-19T21:05:33";
  d.mode = 6;
  d.rate = 60;
  d.present = {true, true, false, false};
  d.fighter_names = {"ren", "kazu", "-", "-"};
  d.characters = {3, 17, 0, 0};
  return d;
}

TEST(ReplayFileName, JoinsTheStampTheModeAndEachSidesNames) {
  struct Case {
    const char* name;
    std::array<bool, 4> present;
    kelprun::u32 mode;
    const char* file;
  };
  // Even slots form side 0 and odd slots side 1, so the tag row joins slots 0 and 2 as "ren+mio"
  // and slots 1 and 3 as "kazu+aki". An empty side becomes "-", which is why a lone "ren" ends in
  // "-vs--". Mode 1 has no word of its own and is written as "mode".
  const Case cases[] = {
      {"versus", {true, true, false, false}, 6, "2026-11-19_21-05-33_versus_ren-vs-kazu.qrnr"},
      {"tag", {true, true, true, true}, 6, "2026-11-19_21-05-33_versus_ren+mio-vs-kazu+aki.qrnr"},
      {"a side alone", {true, false, false, false}, 8, "2026-11-19_21-05-33_training_ren-vs--.qrnr"},
      {"mode 1", {false, true, false, false}, 1, "2026-11-19_21-05-33_mode_--vs-kazu.qrnr"},
  };
  for (const Case& c : cases) {
    ReplayData d = versus_match();
    d.fighter_names = {"ren", "kazu", "mio", "aki"};
    d.present = c.present;
    d.mode = c.mode;
    EXPECT_EQ(replay_file_name(d), c.file) << c.name;
  }
  ReplayData d = versus_match();
  // The slash, the backslash and the two control bytes each become one "_": "../x" turns into
  // ".._x" and the second name into "a_b__". Dots are kept.
  d.fighter_names = {"../x", "a\\b\x01\x7f", "-", "-"};
  EXPECT_EQ(replay_file_name(d), "2026-11-19_21-05-33_versus_.._x-vs-a_b__.qrnr");
}

// Starts with a replay that needs nothing, then changes one thing per case and compares the exact
// message, or its absence.
TEST(ReplayCompatibility, ChecksRevisionRateNeedsAndArtInOrder) {
  test_support::TempDir dir;
  // The file is exactly 100 bytes long, so a need of 100 is met and one of 101 is not.
  const fs::path merged = dir.write_file("chr_ren.fpk", std::string(100, 'x'));
  int merge_asks = 0;
  int art_asks = 0;
  ReplayCompatibilityFacts facts;
  facts.sixty_hz_on = true;
  // Only "ren" leads to a merge file; the counter shows whether the check asked at all.
  facts.merge_files = [&](const std::string& name) {
    ++merge_asks;
    return name == "ren" ? std::vector<fs::path>{merged} : std::vector<fs::path>{};
  };
  facts.alternate_art_pictures = [&] {
    ++art_asks;
    // No pictures by default, so a case with alternate art fails unless it replaces this callback.
    return 0u;
  };

  ReplayData d = versus_match();
  EXPECT_EQ(replay_incompatibility(d, facts), std::nullopt);
  EXPECT_EQ(merge_asks + art_asks, 0) << "no needs and the original art look at nothing";

  struct Case {
    const char* name;
    std::function<void(ReplayData&, ReplayCompatibilityFacts&)> change;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"sim 3", [](ReplayData& r, ReplayCompatibilityFacts&) { r.sim = 3; }, "This replay does not match this build."},
      {"sim 1", [](ReplayData& r, ReplayCompatibilityFacts&) { r.sim = 1; }, std::nullopt},
      {"30 against 60", [](ReplayData& r, ReplayCompatibilityFacts&) { r.rate = 30; },
       "This replay was recorded with the game at 30 Hz, and it runs at 60 Hz now."},
      {"60 against 30", [](ReplayData&, ReplayCompatibilityFacts& f) { f.sixty_hz_on = false; },
       "This replay was recorded with the game at 60 Hz, and it runs at 30 Hz now."},
      {"a need met", [](ReplayData& r, ReplayCompatibilityFacts&) { r.needs = {{"chr_ren.fpk", 100}}; }, std::nullopt},
      {"a need of the wrong size", [](ReplayData& r, ReplayCompatibilityFacts&) { r.needs = {{"chr_ren.fpk", 101}}; },
       "This replay needs chr_ren.fpk (101 bytes) beside the game: it is missing, or not the same file."},
      {"a need of another name", [](ReplayData& r, ReplayCompatibilityFacts&) { r.needs = {{"chr_aki.fpk", 100}}; },
       "This replay needs chr_aki.fpk (100 bytes) beside the game: it is missing, or not the same file."},
      {"alternate art without pictures", [](ReplayData& r, ReplayCompatibilityFacts&) { r.alternate_art = true; },
       "This replay was recorded with the alternate art on, and its pictures (art/vsqk) are not here."},
      {"alternate art with pictures",
       [](ReplayData& r, ReplayCompatibilityFacts& f) {
         r.alternate_art = true;
         f.alternate_art_pictures = [] { return 12u; };
       },
       std::nullopt},
  };
  // Each case changes its own copies of the replay and the facts; the copied callbacks still count
  // into the same two counters.
  for (const Case& c : cases) {
    ReplayData r = versus_match();
    ReplayCompatibilityFacts f = facts;
    c.change(r, f);
    EXPECT_EQ(replay_incompatibility(r, f), c.message) << c.name;
  }
}

// Saves four replays with different verdicts beside three decoys, then checks the order and the
// fields of each listed entry.
TEST(ReplayFolder, ListsReplaysNewestFirstWithTheirVerdicts) {
  test_support::TempDir dir;
  // A missing folder gives an empty list instead of throwing.
  EXPECT_TRUE(scan_replay_folder(dir.path() / "absent", true).empty());
  ReplayData thirty = versus_match();
  thirty.rate = 30;
  thirty.recorded = "2026-11-18T10:00:00";
  ReplayData old_sim = versus_match();
  old_sim.sim = 3;
  old_sim.recorded = "2026-11-17T10:00:00";
  // With no origin set, mode 4 must supply the kind "ARCADE", and level 255 must then read
  // "HARD+".
  ReplayData arcade = versus_match();
  arcade.mode = 4;
  arcade.cpu_level = 255;
  arcade.recorded = "2026-11-20T10:00:00";
  // Two humans in mode 6 make this a "LOCAL_2P" match, a kind that gets no wording from the level;
  // the recorded tier must show all the same.
  ReplayData tiered = versus_match();
  tiered.cpu_tier = "Ghost";
  tiered.human = {true, true, false, false};
  tiered.recorded = "2026-11-16T10:00:00";
  for (const ReplayData* d : {&thirty, &old_sim, &arcade, &tiered}) {
    ASSERT_TRUE(save_replay_file(*d, dir.path() / replay_file_name(*d)));
  }
  // Has the right extension but no replay inside, so it is listed with an error; its 13 bytes
  // include the line break.
  dir.write_file("2026-11-21_x.qrnr", "not a replay\n");
  // Skipped for its extension, before its contents are looked at.
  dir.write_file("2026-11-22_notes.txt", "QRN7-REPLAY 1\nstream\n");
  // A folder is skipped even when its name ends in .qrnr.
  fs::create_directory(dir.path() / "2026-11-23_sub.qrnr");

  const auto list = scan_replay_folder(dir.path(), true);
  // The four saved replays and the unreadable one; the dates in their names put the unreadable one
  // first and the tiered one last.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].path.filename(), "2026-11-21_x.qrnr");
  EXPECT_EQ(list[0].error, "is not a replay");
  EXPECT_FALSE(list[0].playable);
  EXPECT_EQ(list[0].size, 13);
  EXPECT_EQ(list[1].recorded, "2026-11-20T10:00:00");
  EXPECT_EQ(list[1].kind, "ARCADE");
  EXPECT_EQ(list[1].cpu_label, "HARD+");
  EXPECT_EQ(list[1].mode_word, "arcade");
  EXPECT_TRUE(list[1].playable);
  EXPECT_EQ(list[2].rate, 30u);
  EXPECT_FALSE(list[2].playable);
  EXPECT_EQ(list[2].unplayable_note, "30 Hz で記録 (今は 60 Hz)");
  EXPECT_FALSE(list[3].playable);
  EXPECT_EQ(list[3].unplayable_note, "このビルドでは再生できません");
  EXPECT_EQ(list[4].kind, "LOCAL_2P");
  EXPECT_EQ(list[4].cpu_label, "Ghost");
  EXPECT_EQ(list[4].fighter_names[1], "kazu");
  EXPECT_EQ(list[4].unplayable_note, "");
}

// Refusals must leave the files in place: one has the wrong extension, the other lies one level
// above the folder.
TEST(ReplayFolder, DeletesOnlyReplaysOfTheFolder) {
  test_support::TempDir dir;
  const fs::path folder = dir.path() / "replays";
  fs::create_directory(folder);
  const fs::path replay = dir.write_file("replays/a.qrnr", "x");
  const fs::path other = dir.write_file("replays/a.txt", "x");
  const fs::path outside = dir.write_file("b.qrnr", "x");
  EXPECT_FALSE(delete_replay_file(folder, other));
  EXPECT_FALSE(delete_replay_file(folder, outside));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(outside));
  // The trailing separator on the folder must not stop the match with the file's parent.
  EXPECT_TRUE(delete_replay_file(folder / "", replay));
  EXPECT_FALSE(fs::exists(replay));
  // The file is already gone, so nothing is removed and the result is false.
  EXPECT_FALSE(delete_replay_file(folder, replay));
}

}  // namespace
}  // namespace talvok
