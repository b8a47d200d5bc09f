// The replay list's badge words and colours by the kind of match, and the players' labels.
#include "talvok/replay_folder/replay_entry_labels.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// Runs every row through replay_mode_label on a fresh entry, so nothing carries over from one case
// to the next.
TEST(ReplayEntryLabelsTest, TheBadgeFollowsTheKindExactly) {
  struct Case {
    std::string kind;
    kelprun::u32 mode;
    std::string cpu;
    std::string label;
    kelprun::u32 badge, text;
  };
  // The first nine rows match the kind table, with and without a CPU label; the ARCADE row shows
  // that its "NORMAL" is left out. The rest match no kind and fall back to the mode:
  // "online_ranked" differs only in case, yet with mode 2 it gets the story name on the grey
  // badge, and mode 7 reaches the default name.
  const Case cases[] = {
      {"ONLINE_RANKED", 6, "", "ONLINE RANKED", 0xFFC8A040, 0xFF201808},
      {"ONLINE_CASUAL", 6, "", "ONLINE", 0xFF2F6FB0, 0xFFF1F4F8},
      {"LOCAL_2P", 6, "", "2P VERSUS", 0xFF3A8048, 0xFFF1F4F8},
      {"CPU_VERSUS", 6, "HARD+", "CPU • HARD+", 0xFFA8323A, 0xFFF1F4F8},
      {"CPU_VERSUS", 6, "", "CPU", 0xFFA8323A, 0xFFF1F4F8},
      {"ARCADE", 4, "NORMAL", "ARCADE", 0xFFD0702A, 0xFFF1F4F8},
      {"STORY", 2, "", "STORY", 0xFF287A80, 0xFFF1F4F8},
      {"DUSKREACH", 3, "", "DUSKREACH", 0xFF4A5462, 0xFFF1F4F8},
      {"SURVIVAL", 5, "", "SURVIVAL", 0xFF4A5462, 0xFFF1F4F8},
      {"TRAINING", 8, "", "TRAINING", 0xFF4A5462, 0xFFF1F4F8},
      {"online_ranked", 2, "", "ストーリー", 0xFF4A5462, 0xFFF1F4F8},
      {"", 3, "", "ダスクリーチ", 0xFF4A5462, 0xFFF1F4F8},
      {"VERSUS", 4, "", "アーケード", 0xFF4A5462, 0xFFF1F4F8},
      {"VERSUS", 5, "", "サバイバル", 0xFF4A5462, 0xFFF1F4F8},
      {"VERSUS", 6, "", "対戦", 0xFF4A5462, 0xFFF1F4F8},
      {"VERSUS", 8, "", "トレーニング", 0xFF4A5462, 0xFFF1F4F8},
      {"VERSUS", 7, "", "バトル", 0xFF4A5462, 0xFFF1F4F8},
  };
  for (const Case& c : cases) {
    ReplayListEntry entry;
    entry.kind = c.kind;
    entry.mode = c.mode;
    entry.cpu_label = c.cpu;
    const ModeLabel label = replay_mode_label(entry);
    EXPECT_EQ(label.label, c.label) << c.kind << " " << c.mode;
    EXPECT_EQ(label.badge_colour, c.badge) << c.kind;
    EXPECT_EQ(label.text_colour, c.text) << c.kind;
  }
}

// Slot 0 has a name, which wins although it is not human. Slots 1 and 2 are human without a name,
// since "-" counts as none, so they become "P2" and "P3". Slot 3 is neither named nor human, and
// slot 4 is past the last slot.
TEST(ReplayEntryLabelsTest, APlayerIsNamedThenNumberedWhenHumanThenCpu) {
  ReplayListEntry entry;
  entry.fighter_names = {"ren", "", "-", ""};
  entry.human = {false, true, true, false};
  EXPECT_EQ(replay_player_label(entry, 0), "ren");
  EXPECT_EQ(replay_player_label(entry, 1), "P2");
  EXPECT_EQ(replay_player_label(entry, 2), "P3");
  EXPECT_EQ(replay_player_label(entry, 3), "CPU");
  EXPECT_EQ(replay_player_label(entry, 4), "CPU");
}

}  // namespace
}  // namespace talvok
