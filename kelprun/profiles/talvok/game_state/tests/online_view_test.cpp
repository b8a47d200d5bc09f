// The spectated battle and the online nameplates through the feature hooks, frame by frame.
#include "talvok/game_state/online_view.h"

#include <gtest/gtest.h>

#include "kelprun/guest_memory.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// The hooks hold a pointer to this fixture, so TearDown must clear them before the object goes, or
// a later test would call into a dead one. The view also remembers a frame between calls, which
// has to be forgotten for the same reason. The hooks read the three flags when called, so a test
// can change a flag in mid-run.
struct OnlineView : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  bool online = true, watching = false, rerun = false;
  void SetUp() override {
    reset_online_view();
    reset_host_feature_hooks();
    live_switches().reset();
    host_feature_hooks().online_versus_active = [this] { return online; };
    host_feature_hooks().spectate_watching = [this] { return watching; };
    host_feature_hooks().rollback_resimulating = [this] { return rerun; };
    for (u32 n = 0; n < 2; ++n) {
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 1);
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, 0x09000000 + 0x10000 * n);
    }
  }
  void TearDown() override {
    reset_online_view();
    reset_host_feature_hooks();
    live_switches().reset();
  }
  // The order differs from the query's own, which takes the setting first, then whether the pad
  // routine ran, then the frame.
  bool visible(kelprun::u64 frame, bool pad = false, bool setting = true) {
    return online_nameplates_visible(memory, {setting, pad, frame});
  }
};

TEST_F(OnlineView, ASpectatedBattleShowsWhileWatchingOutsideReRuns) {
  EXPECT_FALSE(spectated_battle_showing(memory));
  watching = true;
  EXPECT_TRUE(spectated_battle_showing(memory));
  rerun = true;
  EXPECT_FALSE(spectated_battle_showing(memory));
  rerun = false;
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8, 0);
  EXPECT_FALSE(spectated_battle_showing(memory));
  reset_host_feature_hooks();
  EXPECT_FALSE(spectated_battle_showing(memory)) << "empty hooks: not watching";
}

TEST_F(OnlineView, NameplatesStayExactlyNinetyFramesAfterThePadRoutineRan) {
  EXPECT_FALSE(visible(10)) << "the pad routine was never seen";
  EXPECT_TRUE(visible(100, true));
  EXPECT_TRUE(visible(150));
  // Seen at frame 100, the plates last through 100 + 90 = 190 and are gone at 191.
  EXPECT_TRUE(visible(190));
  EXPECT_FALSE(visible(191));
  EXPECT_TRUE(visible(200, true)) << "seen again";
}

TEST_F(OnlineView, NameplatesVanishAtOnceWhenTheMatchIsCutShort) {
  EXPECT_TRUE(visible(100, true));
  online = false;
  EXPECT_FALSE(visible(101));
  online = true;
  // Frame 102 is well within the 90 frames after 100, so only a dropped frame can hide the plates
  // here. The call made while offline is what drops it.
  EXPECT_FALSE(visible(102)) << "the kept frame was forgotten";
}

TEST_F(OnlineView, SettingOffOrAReRunHidesThemButKeepsTheFrameWhileOnline) {
  EXPECT_TRUE(visible(100, true));
  // The pad routine runs in both hidden calls, but neither renews the kept frame: had 101 or 102
  // been kept, the plates would still show at 191.
  EXPECT_FALSE(visible(101, true, false));
  rerun = true;
  EXPECT_FALSE(visible(102, true));
  rerun = false;
  EXPECT_TRUE(visible(150)) << "frame 100 is still kept";
  EXPECT_FALSE(visible(191));
}

TEST_F(OnlineView, AWatchedGameCountsAsOnlineAndThePreviewShowsAnyBattle) {
  online = false;
  watching = true;
  EXPECT_TRUE(visible(5, true));
  watching = false;
  EXPECT_FALSE(visible(6, true));
  // The preview passes over the online check and the pad frame, so it shows the plates just after
  // the call at frame 6 was refused.
  live_switches().hud_preview = 1;
  EXPECT_TRUE(visible(7)) << "the preview needs only a battle";
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 0);
  EXPECT_FALSE(visible(8));
}

}  // namespace
}  // namespace talvok
