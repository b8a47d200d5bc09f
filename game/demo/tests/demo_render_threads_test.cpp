// The software renderer's pictures of the demo's flow do not depend on how many render threads
// draw them: a TalvokNative child on one thread and one on eight, played alike from the title
// through the menus into the battle's first hits, dump every fifth frame (TALVOK_SCREENSHOT_DIR)
// and each pair is equal pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_pictures.h"
#include "demo_screens.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_screens;

constexpr int kFirstShot = 5, kLastShot = 580, kShotStep = 5;
constexpr const char* kThreadsDispatches = "255000";  // about frame 590
// To the free battle, the character select's cursor moved right and back left on the way.
const std::string kThreadsInput = demo_child::kFreeBattleStart + ",5100-5200:RIGHT,5400-5500:LEFT";

struct ThreadsRun {
  test_support::TempDir dir;
  std::vector<Change> screens;
  fs::path shots() const { return dir.path() / "shots"; }
};

void play_threads(ThreadsRun& run, const char* threads) {
  const test_support::ChildResult child = demo_child::run(
      run.dir.path(), kThreadsDispatches,
      {{"TALVOK_INPUT_SCRIPT", kThreadsInput},
       {"TALVOK_DEV_WATCH", watched_word()},
       {"TALVOK_RENDER_THREADS", threads},
       {"TALVOK_SCREENSHOT_DIR", run.shots().string()},
       {"TALVOK_SCREENSHOT_FRAMES",
        std::to_string(kFirstShot) + ":" + std::to_string(kLastShot) + ":" + std::to_string(kShotStep)}});
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "[game] ")) << child.out;
  run.screens = screen_changes(child.out);
}

// The screen up at a frame: the last word stored at or before it, 0 before the title.
unsigned screen_at(const std::vector<Change>& screens, int frame) {
  unsigned screen = 0;
  for (const Change& change : screens)
    if (change.frame <= frame) screen = change.to;
  return screen;
}

TEST(DemoRenderThreads, OneAndEightRenderThreadsDrawTheFlowsFramesAlike) {
  ThreadsRun one, eight;
  play_threads(one, "1");
  play_threads(eight, "8");
  ASSERT_FALSE(one.screens.empty());
  EXPECT_EQ(one.screens.size(), eight.screens.size());

  std::set<unsigned> seen;
  std::set<std::vector<uint8_t>> pictures;
  int compared = 0;
  for (int frame = kFirstShot; frame <= kLastShot; frame += kShotStep) {
    const std::string name = demo_pictures::dump_name(frame);
    if (!fs::exists(one.shots() / name)) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(demo_pictures::difference(eight.shots() / name, one.shots() / name), "");
    ++compared;
    seen.insert(screen_at(one.screens, frame));
    if (const auto picture = test_support::read_png_rgba(one.shots() / name)) pictures.insert(picture->pixels);
  }
  EXPECT_GE(compared, 100);
  // The frames compared show every screen of the way, and more than a few pictures.
  for (unsigned screen : {kTitle, kModeMenu, kCharacterSelect, kStageSelect, kReady, round_fought(1)})
    EXPECT_TRUE(seen.contains(screen)) << "no frame of screen " << screen;
  EXPECT_GE(pictures.size(), 30u);
}

}  // namespace
