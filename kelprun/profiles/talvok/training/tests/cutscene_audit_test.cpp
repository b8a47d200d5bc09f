// The cutscene audit's frame end over frames fed by hand: cinematics beginning and ending, camera
// cuts inside and outside them, near-plane clipping with its print limit, the near plane read
// from standard projections only, the exit line, and the installed step silent while off.
#include "talvok/training/cutscene_audit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "cameras/camera_steps.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/training/cinematic.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// A perspective whose near plane is -0.44 / (-1.2 - 1) = 0.2.
Projection perspective() {
  Projection p{};
  p[0] = p[5] = 1;
  p[10] = -1.2f;
  p[11] = -1;
  p[14] = -0.44f;
  return p;
}

// A view looking down -z with its eye at (x, 1, 3).
DrawConstants camera_at(float x, const Projection& projection = perspective()) {
  DrawConstants c;
  c.view = {1, 0, 0, 0, 1, 0, 0, 0, 1, -x, -1, -3};
  c.projection = projection;
  return c;
}

// On-screen vertices at depth w, nearer than the near plane when clipped.
std::vector<ClipVertex> vertices(int count, float w, bool clipped) {
  ClipVertex v;
  v.w = w;
  v.z = clipped ? -2 * w : 0;
  return std::vector<ClipVertex>(count, v);
}

struct AuditFrames : ::testing::Test {
  CutsceneAuditFeed feed;
  CutsceneAudit audit;
  CinematicState who{-1, true, 2, 1, 0xE5, 0x01000000};
  std::FILE* out = std::tmpfile();
  u64 frame = 0;

  void TearDown() override { std::fclose(out); }
  // Ends the next frame, fed with a camera (when given) and fighter vertices.
  void end(bool cinematic, const DrawConstants* camera, const std::vector<ClipVertex>& drawn = {}) {
    ++frame;
    if (camera) feed_cutscene_camera(feed, frame, *camera);
    if (!drawn.empty()) feed_cutscene_vertices(feed, frame, drawn);
    cutscene_audit_frame(audit, feed, frame, cinematic, who, out);
  }
  std::string printed() {
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    return text;
  }
};

TEST_F(AuditFrames, CinematicsCutsAndClippingArePrintedAndCounted) {
  const DrawConstants here = camera_at(0), there = camera_at(2), turned = camera_at(2.5f);
  end(false, &here);
  end(false, &there);  // moved 2 units: a cut outside a cinematic
  end(true, &there, vertices(2, 0.1f, true));
  end(true, &turned, vertices(1, 0.3f, true));  // 0.5 units: no cut
  end(true, &here, vertices(1, 0.3f, true));    // a cut in the cinematic
  end(true, nullptr, vertices(3, 0.4f, true));  // the fourth clipped frame is counted, not printed
  end(true, nullptr, vertices(2, 0.5f, false));
  end(false, &here);
  end(true, nullptr);  // a cinematic without a fighter vertex on the screen
  end(false, nullptr);
  EXPECT_EQ(printed(),
            "[cutscene] frame 2: camera cut, eye (0.00 1.00 3.00) -> (2.00 1.00 3.00)\n"
            "[cutscene] frame 3: cinematic begins (fighter slot 1, action 0xE5, flags 0x01000000)\n"
            "[cutscene] frame 3: 2 fighter vertices on the screen nearer than the near plane (0.200); nearest 0.100\n"
            "[cutscene] frame 4: 1 fighter vertices on the screen nearer than the near plane (0.200); nearest 0.300\n"
            "[cutscene] frame 5: camera cut in a cinematic, eye (2.50 1.00 3.00) -> (0.00 1.00 3.00)\n"
            "[cutscene] frame 5: 1 fighter vertices on the screen nearer than the near plane (0.200); nearest 0.300\n"
            "[cutscene] frame 8: cinematic ends after 5 frames: 1 camera cuts, nearest fighter vertex 0.100 (near "
            "plane 0.200), 4 frames clipped\n"
            "[cutscene] frame 9: cinematic begins (fighter slot 1, action 0xE5, flags 0x01000000)\n"
            "[cutscene] frame 10: cinematic ends after 1 frames: 0 camera cuts, nearest fighter vertex -1.000 (near "
            "plane 0.200), 0 frames clipped\n");
  const CutsceneAuditTotals& t = feed.totals;
  EXPECT_EQ(t.cinematics, 2u);
  EXPECT_EQ(t.cinematic_frames, 6u);
  EXPECT_EQ(t.cuts, 2u);
  EXPECT_EQ(t.cinematic_cuts, 1u);
  EXPECT_EQ(t.clipped_frames, 4u);
  EXPECT_EQ(t.clipped_vertices, 7u);
  EXPECT_FLOAT_EQ(t.nearest, 0.1f);
  EXPECT_EQ(cutscene_audit_line(t),
            "  cutscene audit: 2 cinematics, 6 frames; 2 camera cuts (1 in cinematics); nearest fighter vertex in a "
            "cinematic 0.1 (near plane 0.2); 4 cinematic frames with 7 fighter vertices cut by the near plane\n");
  EXPECT_EQ(cutscene_audit_line(CutsceneAuditTotals{}),
            "  cutscene audit: 0 cinematics, 0 frames; 0 camera cuts (0 in cinematics); nearest fighter vertex in a "
            "cinematic -1 (near plane 0); 0 cinematic frames with 0 fighter vertices cut by the near plane\n");
}

TEST_F(AuditFrames, TheNearPlaneIsReadFromStandardPerspectivesOnly) {
  struct Case {
    const char* name;
    float element10, element11;
    bool captured;
    float near_plane;
  };
  const Case cases[] = {
      {"a standard perspective", -1.2f, -1, true, 0.2f},
      {"element 11 not exactly -1", -1.2f, -0.999f, true, 0.5f},
      {"element 10 not below -1", -1, -1, true, 0.5f},
      {"no camera this frame", -1.2f, -1, false, 0.5f},
  };
  for (const Case& c : cases) {
    feed.totals.near_plane = 0.5f;
    Projection p = perspective();
    p[10] = c.element10;
    p[11] = c.element11;
    const DrawConstants camera = camera_at(0, p);
    end(false, c.captured ? &camera : nullptr);
    EXPECT_FLOAT_EQ(feed.totals.near_plane, c.near_plane) << c.name;
  }
}

// The installed frame-end step prints only while the audit is on.
TEST(CutsceneAuditStep, RunsOnlyWhileTheAuditIsOn) {
  kelprun::Runtime runtime{0x2000000};
  constexpr u32 kFighter = 0x09000000;
  runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);
  runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 4, kFighter);
  runtime.memory.store32(kFighter + 544, 1);
  runtime.memory.store32(kFighter + 1512, 229);
  for (const bool on : {false, true}) {
    reset_gpu_state();
    reset_frame_steps();
    install_camera_steps(runtime.memory);
    gpu_state().cutscene_audit.on = on;
    gpu_state().frame_number = 40;
    testing::internal::CaptureStdout();
    run_frame_steps(runtime, ShownFramebuffer{});
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.find("[cutscene] frame 40: cinematic begins (fighter slot 0, action 0xE5, flags 0x00000000)\n") !=
                  std::string::npos,
              on)
        << text;
    if (!on) {
      EXPECT_EQ(text.find("[cutscene]"), std::string::npos) << text;
    }
  }
  reset_frame_steps();
  reset_draw_hooks();
  reset_host_feature_hooks();
  reset_gpu_state();
}

}  // namespace
}  // namespace talvok
