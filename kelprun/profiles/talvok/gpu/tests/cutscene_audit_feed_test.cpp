// The cutscene audit's feed from the draws: which clip-space vertices count, the frame each
// part belongs to, and a restored frame starting over.
#include <cmath>
#include <limits>
#include <vector>

#include "ge_fixture.h"
#include "state/gpu_snapshot.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok::test {
namespace {

// The nearest value reported when no vertex has counted.
constexpr float kNone = 1.0e30f;

ClipVertex clip(float x, float y, float z, float w) {
  ClipVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.w = w;
  return v;
}

// A vertex counts when w is above zero and x and y lie within -w to w, edges included. The
// smallest such w is the nearest, and a counted vertex with z below -w is also clipped. In the
// last case the vertex with w 0.25 has x 3 and is ignored, leaving 0.5 as the nearest and two
// clipped.
TEST(CutsceneAuditFeed, OnScreenVerticesGiveTheNearestWAndTheClippedCount) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<ClipVertex> vertices;
    float nearest;
    u64 clipped;
  };
  const Case cases[] = {
      {"inside", {clip(0.5f, -0.5f, 0, 2)}, 2, 0},
      {"on the edges", {clip(2, -2, 0, 2), clip(-3, 3, 0, 3)}, 2, 0},
      {"nearer than the near plane", {clip(0, 0, -2.5f, 2)}, 2, 1},
      {"on the near plane", {clip(0, 0, -2, 2)}, 2, 0},
      {"left of the screen", {clip(-2.01f, 0, -5, 2)}, kNone, 0},
      {"below the screen", {clip(0, 2.5f, -5, 2)}, kNone, 0},
      {"w zero", {clip(0, 0, -1, 0)}, kNone, 0},
      {"w below zero", {clip(0, 0, -5, -1)}, kNone, 0},
      {"w not a number", {clip(0, 0, -5, nan)}, kNone, 0},
      {"x not a number", {clip(nan, 0, -5, 1)}, kNone, 0},
      {"the smallest on-screen w",
       {clip(0, 0, 0, 4), clip(0.1f, 0, -1, 0.5f), clip(0, 0, -3, 1.5f), clip(3, 0, -5, 0.25f)},
       0.5f,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new feed for each case, since draws fed to the same frame add up.
    CutsceneAuditFeed feed;
    feed_cutscene_vertices(feed, 9, c.vertices);
    EXPECT_EQ(cutscene_nearest(feed, 9), c.nearest);
    EXPECT_EQ(cutscene_clipped(feed, 9), c.clipped);
  }
}

TEST(CutsceneAuditFeed, DrawsOfAFrameAddUpAndANewFrameStartsOver) {
  CutsceneAuditFeed feed;
  // An unused feed asked about frame 0 must report nothing, so its initial state may not pass for
  // data of that frame.
  EXPECT_EQ(cutscene_nearest(feed, 0), kNone);
  EXPECT_EQ(cutscene_clipped(feed, 0), 0u);
  feed_cutscene_vertices(feed, 3, std::vector{clip(0, 0, -3, 2)});
  feed_cutscene_vertices(feed, 3, std::vector{clip(0, 0, -2, 1.5f), clip(0, 0, 0, 3)});
  // The smallest of 2, 1.5 and 3 over both draws. The first vertex of each draw has z below -w,
  // which gives the count of 2.
  EXPECT_EQ(cutscene_nearest(feed, 3), 1.5f);
  EXPECT_EQ(cutscene_clipped(feed, 3), 2u);
  // The next frame sees nothing of frame 3's until its own draws come.
  EXPECT_EQ(cutscene_nearest(feed, 4), kNone);
  EXPECT_EQ(cutscene_clipped(feed, 4), 0u);
  feed_cutscene_vertices(feed, 4, std::vector{clip(0, 0, 0, 3)});
  // Frame 3 had a nearer 1.5, so a value left over from it would show here.
  EXPECT_EQ(cutscene_nearest(feed, 4), 3.0f);
  EXPECT_EQ(cutscene_clipped(feed, 4), 0u);
}

TEST(CutsceneAuditFeed, TheFirstCameraOfAFrameIsKept) {
  CutsceneAuditFeed feed;
  DrawConstants first, second;
  // The two cameras differ in both matrices, so a mix of the first view with the second projection
  // would be noticed.
  first.view[9] = 1;
  first.projection[11] = -1;
  second.view[9] = 2;
  EXPECT_FALSE(cutscene_camera_captured(feed, 0));
  feed_cutscene_camera(feed, 5, first);
  feed_cutscene_camera(feed, 5, second);
  EXPECT_TRUE(cutscene_camera_captured(feed, 5));
  EXPECT_EQ(feed.view, first.view);
  EXPECT_EQ(feed.projection, first.projection);
  EXPECT_FALSE(cutscene_camera_captured(feed, 6));
  feed_cutscene_camera(feed, 6, second);
  // A new frame number lets the next camera replace the stored one.
  EXPECT_EQ(feed.view, second.view);
}

// A frame restored from a snapshot is drawn again: its first draw gives the camera anew and
// its vertices are counted once.
TEST_F(GeTest, ARestoredFrameFeedsTheCutsceneAuditAfresh) {
  GpuState& g = gpu_state();
  g.cutscene_audit.on = true;
  g.frame_number = 12;
  // Saves slot 0 before anything is fed. The restore below brings back the same frame number 12,
  // so comparing numbers alone could not tell the redrawn frame from the first drawing.
  gpu_snapshot(0, true);
  DrawConstants first, again;
  first.view[9] = 1;
  again.view[9] = 2;
  feed_cutscene_camera(g.cutscene_audit, 12, first);
  feed_cutscene_vertices(g.cutscene_audit, 12, std::vector{clip(0, 0, -3, 2)});
  gpu_snapshot(0, false);
  // The restore drops what was gathered but leaves the audit switched on.
  EXPECT_TRUE(g.cutscene_audit.on);
  EXPECT_FALSE(cutscene_camera_captured(g.cutscene_audit, 12));
  feed_cutscene_camera(g.cutscene_audit, 12, again);
  feed_cutscene_vertices(g.cutscene_audit, 12, std::vector{clip(0, 0, -3, 2)});
  EXPECT_EQ(g.cutscene_audit.view, again.view);
  // The same vertex was fed before and after the restore. A count of 2 would mean that the first
  // drawing was still included.
  EXPECT_EQ(cutscene_clipped(g.cutscene_audit, 12), 1u);
}

}  // namespace
}  // namespace talvok::test
