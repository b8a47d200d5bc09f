/*
 * Checks the GPU's start, its frame ends and its statistics text. A test sets environment
 * variables, loads a settings record from them and passes it to gpu_init, which starts the threads
 * and hooks the frame end. The test then ends frames or writes counters directly, and reads the
 * state or the text. The variables have to be set before the record is loaded, since that is when
 * they are read. Much of the state is process-wide, so the teardown stops the threads and resets
 * the GPU state, the frame hooks and the raster totals.
 */
#include "talvok/gpu/gpu_frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "kelprun/runtime.h"
#include "raster_fixture.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

// The settings record gpu_init keeps for the run: one that outlives every test.
// A fresh record loaded as the program's start loads it (the environment, no file).
SettingsState& test_settings() {
  static SettingsState settings;
  // Reset first, so that no value from an earlier test survives where a variable is now unset.
  settings.reset();
  load_start_settings(settings);
  return settings;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable, which is how a test asks for the default; an empty string
  // leaves it set. The name is kept as a pointer for the destructor, so it must outlive the
  // object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

class GpuFrame : public ::testing::Test {
 protected:
  void TearDown() override {
    // The threads stop before the state is reset, so no worker is left running while it changes.
    stop_render_threads();
    reset_gpu_state();
    reset_frame_hooks();
    raster_totals().reset();
  }
  kelprun::Runtime runtime{0x2000000};
};

TEST_F(GpuFrame, InitStartsThePoolAndRegistersTheFrameEnd) {
  ScopedEnv threads("TALVOK_RENDER_THREADS", "3");
  ScopedEnv frames("TALVOK_RENDER_FRAMES", nullptr);
  testing::internal::CaptureStdout();
  gpu_init(runtime, test_settings());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[gpu] software spans: "), std::string::npos) << out;
  // The setting counts one thread more than the pool runs: 3 gives 2.
  EXPECT_EQ(render_pool().running_threads(), 2u);
  EXPECT_TRUE(static_cast<bool>(frame_hooks().frame_end));
  EXPECT_FALSE(gpu_state().frame.render_this_frame) << "no window and no frames to render";
}

TEST_F(GpuFrame, TheRenderScaleAndSurfaceSwitchesAreReadAtStart) {
  // 6 is a legal scale but above 3, so it drops to 3 without the Vulkan renderer, while 9 is out
  // of range and falls back to 1. An empty scale gives 1 without a warning. Lazy write-back is on
  // when its variable is unset.
  struct Case {
    const char* scale;
    const char* lazy;
    int expected_scale;
    bool expected_lazy;
    const char* line;  // printed, or empty
  } cases[] = {
      {"2", nullptr, 2, true, ""},
      {"6", "0", 3, false, "[gpu] render scale 6 needs the Vulkan renderer drawing 3D; using 3\n"},
      {"9", "1", 1, true, "[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n"},
      {"", nullptr, 1, true, ""},
  };
  ScopedEnv self_test("TALVOK_GPU_SELFTEST", "7");
  for (const Case& c : cases) {
    ScopedEnv scale("TALVOK_RENDER_SCALE", c.scale);
    ScopedEnv lazy("TALVOK_LAZY_RESOLVE", c.lazy);
    testing::internal::CaptureStdout();
    SettingsState& settings = test_settings();
    gpu_init(runtime, settings);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(render_scale(), c.expected_scale) << c.scale;
    EXPECT_EQ(settings.live.render_scale, c.expected_scale) << "the GPU reads the program's record";
    EXPECT_EQ(gpu_state().surfaces.lazy_write_back, c.expected_lazy) << c.scale;
    EXPECT_EQ(gpu_state().surfaces.self_test_frame, 7u);
    if (c.line[0] != '\0') {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    } else {
      // No warning; the settings line names the scale in every run.
      EXPECT_EQ(out.find("[gpu] render scale "), std::string::npos) << out;
      EXPECT_EQ(out.find("TALVOK_RENDER_SCALE must"), std::string::npos) << out;
    }
  }
}

// Numbers are clamped to 0 to 2, so 5 becomes 2 and -3 becomes 0. Unset, empty and non-numeric
// text give the default, 1.
TEST_F(GpuFrame, TheStageAtmosphereModeIsReadAtStartAndClamped) {
  struct Case {
    const char* value;
    int mode;
  } cases[] = {{nullptr, 1}, {"", 1}, {"0", 0}, {"2", 2}, {"5", 2}, {"-3", 0}, {"strong", 1}};
  for (const Case& c : cases) {
    ScopedEnv mode("TALVOK_STAGE_ATMOSPHERE", c.value);
    testing::internal::CaptureStdout();
    SettingsState& settings = test_settings();
    gpu_init(runtime, settings);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.live.stage_atmosphere, c.mode) << (c.value ? c.value : "unset");
  }
}

// Pictures count from 1, and the flag left by frame end n is about picture n + 1. For 2:3 the
// first picture is skipped, ends 1 and 2 switch rendering on for pictures 2 and 3, and end 3
// switches it off. A plain 0 matches no picture.
TEST_F(GpuFrame, RenderFramesDecideWhichPicturesAreMade) {
  struct Case {
    const char* value;
    bool first;
    std::vector<bool> next;  // render_this_frame after frame ends 1, 2, 3, ...
  } cases[] = {
      {"1", true, {false, false}},
      {"0:2", true, {true, false, false}},
      {"2:3", false, {true, true, false}},
      {"3", false, {false, true, false}},
      {"0", false, {false}},
      {"x", false, {false}},
      {"", false, {false}},
  };
  for (const Case& c : cases) {
    ScopedEnv frames("TALVOK_RENDER_FRAMES", c.value);
    testing::internal::CaptureStdout();
    gpu_init(runtime, test_settings());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gpu_state().frame.render_this_frame, c.first) << c.value;
    // Counts rendered pictures that have ended. The one decided at this end is added after the
    // check, since it counts from the next end on: for 2:3 the values are 0, 1, 2.
    kelprun::u64 rendered = c.first ? 1 : 0;
    for (std::size_t i = 0; i < c.next.size(); ++i) {
      frame_end(runtime, 0x04000000, 512, 1);
      EXPECT_EQ(gpu_frame_number(), i + 1);
      EXPECT_EQ(gpu_state().frame.render_this_frame, c.next[i]) << c.value << " after frame " << i + 1;
      EXPECT_EQ(gpu_state().raster.rendered_frames, rendered) << c.value;
      rendered += c.next[i];
    }
  }
}

// A frame end draws the pending list, empties it, and the statistics say what was drawn.
TEST_F(GpuFrame, TheFrameEndDrawsThePendingListAndTheStatisticsSayIt) {
  ScopedEnv threads("TALVOK_RENDER_THREADS", "4");
  ScopedEnv frames("TALVOK_RENDER_FRAMES", "1");
  testing::internal::CaptureStdout();
  gpu_init(runtime, test_settings());
  testing::internal::GetCapturedStdout();
  raster_test::Target t(1, 16, 16);
  t.state.flags.clear = 1;
  DrawState outside = t.state;
  // A draw with no colour target paints nothing, but it still counts among the 2 primitives
  // rasterized and is reported as outside VRAM.
  outside.target.colour = nullptr;
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states = {t.state, outside};
  // The last argument is the index into lists.states. A 4 by 2 rectangle gives the 8 pixels
  // expected below.
  lists.draws.append(raster_test::rectangle(raster_test::vertex(0, 0), raster_test::vertex(4, 2), 0));
  lists.draws.append(raster_test::rectangle(raster_test::vertex(0, 0), raster_test::vertex(4, 2), 1));
  lists.pending_ranges.push_back({0x04000000, 512});
  // Called through the hook, so the registration made by gpu_init is covered too.
  frame_hooks().frame_end(runtime, 0x04000000, 16, 1);
  EXPECT_EQ(t.pixels_not(0), 8);
  EXPECT_TRUE(lists.draws.empty());
  EXPECT_TRUE(lists.states.empty());
  EXPECT_TRUE(lists.pending_ranges.empty());

  frame_end(runtime, 0x04000000, 16, 1);  // an empty list flushes nothing
  const std::string text = gpu_stats_text();
  EXPECT_NE(text.find("GPU: 2 frames, 1 rendered (2 triangles and rectangles, 8 pixels), "), std::string::npos) << text;
  EXPECT_NE(text.find(" of 8 pixels tested went through it\n"), std::string::npos) << text;
  // The rectangles went into the list directly, past the draw calls that count primitives and
  // vertices, so both are 0.
  EXPECT_NE(text.find("  per rendered frame: 0 primitives, 0 vertices, 8 pixels tested, 8 written\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("rasterizing on 4 threads"), std::string::npos) << text;
  EXPECT_NE(text.find("  not drawn or approximated: framebuffer outside VRAM x1\n"), std::string::npos) << text;
  EXPECT_EQ(gpu_state().raster.statistics.flushes, 1u);
}

TEST_F(GpuFrame, WithNoFrameRenderedThePerFrameLinesAreLeftOut) {
  ScopedEnv frames("TALVOK_RENDER_FRAMES", nullptr);
  testing::internal::CaptureStdout();
  gpu_init(runtime, test_settings());
  frame_end(runtime, 0, 0, 0);
  gpu_stats();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GPU: 1 frames, 0 rendered (0 triangles and rectangles, 0 pixels)"), std::string::npos) << out;
  // These figures are averages over the rendered frames, and there are 0 of them here.
  EXPECT_EQ(out.find("per rendered frame"), std::string::npos) << out;
  EXPECT_EQ(render_pool().running_threads(), 0u) << "the statistics stop the render threads";
}

// The running times: gpu_timings in milliseconds, the profile line in microseconds a rendered
// frame (the rest of the draw calls may come out negative: texture time includes the work a
// decode waits for, which the draw calls' own time leaves out).
TEST_F(GpuFrame, TheTimingsAndTheProfileLineComeFromTheRunningTotals) {
  ScopedEnv threads("TALVOK_RENDER_THREADS", "2");
  ScopedEnv profile("TALVOK_GPU_PROFILE", "1");
  testing::internal::CaptureStdout();
  gpu_init(runtime, test_settings());
  testing::internal::GetCapturedStdout();
  raster_totals().reset();
  GpuState& g = gpu_state();
  // Halves the per-frame figures in the text, while gpu_timings gives totals: 3'000'000 ns of
  // preparation is 3 ms there and 1500 us in the text.
  g.raster.rendered_frames = 2;
  g.times.preparation = 3'000'000;
  g.times.texture = 1'000'000;
  g.times.vertex = 4'000'000;
  g.times.snapshot = 200'000;
  g.times.conversion = 600'000;
  g.raster.statistics.raster_nanoseconds = 10'000'000;
  g.raster.statistics.flushes = 6;
  g.surfaces.counters.resolve_nanoseconds = 800'000;
  g.surfaces.counters.refresh_nanoseconds = 200'000;
  g.textures.decodes = 9;
  g.textures.calls = 41;
  g.textures.hashed_bytes = 6 * 1024 + 100;
  // Uneven totals show the rounding down: 501'000 ns over 2 frames is 250 us, 41 lookups become
  // 20, 9 decodes 4, and 6244 bytes 3 KiB.
  g.times.texture_phases = {20'000, 0, 300'000, 501'000};
  GpuTimings t;
  gpu_timings(t);
  EXPECT_DOUBLE_EQ(t.draw_ms, 3);
  EXPECT_DOUBLE_EQ(t.texture_ms, 1);
  EXPECT_DOUBLE_EQ(t.vertex_ms, 4);
  EXPECT_DOUBLE_EQ(t.raster_ms, 10);
  EXPECT_DOUBLE_EQ(t.resolve_ms, 0.8);
  EXPECT_DOUBLE_EQ(t.snapshot_ms, 0.2);
  EXPECT_DOUBLE_EQ(t.texture_decodes, 9);
  const std::string text = gpu_stats_text();
  EXPECT_NE(text.find("  host time per rendered frame: 1500 us preparing primitives, 5000 us rasterizing on 2 threads, "
                      "500 us on scaled surfaces\n"),
            std::string::npos)
      << text;
  // The rest is what textures and vertices leave of the draw calls: 1500 - 500 - 2000 = -1000,
  // printed with its sign and not clamped to 0.
  EXPECT_NE(text.find("  profile, us per rendered frame: draw calls 1500 (textures 500, vertices 2000, state and the "
                      "rest -1000); rasterizing 5000 wall in 3 flushes, 0 summed over 2 threads; surfaces 500 "
                      "(snapshots 100, written back 400); guest framebuffer compare 100; frame conversion 300\n"
                      "  profile, textures: framebuffers and surfaces 10 us, reskin 0, hash 150, decode 250; per "
                      "rendered frame 20 lookups, 3 KiB hashed, 4 decodes\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST_F(GpuFrame, TheMeshThreadsSwitchIsOffOnlyForExactlyZero) {
  // The text is compared, not its number: 00 is zero as a number and still leaves the threads on.
  for (const auto& [value, on] : {std::pair{"0", false}, std::pair{"00", true}, std::pair{"", true}, std::pair{"1", true}}) {
    ScopedEnv threads("TALVOK_MESH_THREADS", value);
    testing::internal::CaptureStdout();
    gpu_init(runtime, test_settings());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesh_threads_on(), on) << value;
  }
  // Put back by hand, because the fixture's teardown does not touch this switch.
  set_mesh_threads(true);
}

TEST_F(GpuFrame, TheMeshPackLineComesWhileThePackIsActiveWithTheLastGroupsWritten) {
  EXPECT_EQ(gpu_stats_text().find("mesh pack"), std::string::npos);
  bool active = true;
  int flushed = 0;
  // Both hooks capture locals by reference, so they must be gone before the test returns. The
  // reset_draw_hooks call at the end does that, as the teardown leaves draw hooks alone.
  draw_hooks().mesh_active = [&] { return active; };
  draw_hooks().meshes_dumped = [&] {
    ++flushed;
    return u64{3};
  };
  gpu_state().statistics.mesh_draws = 12;
  gpu_state().statistics.strips_suppressed = 5;
  const std::string line = "  mesh pack: 12 draws given a mesh of the pack's, 5 group strips suppressed, 3 meshes dumped\n";
  EXPECT_NE(gpu_stats_text().find(line), std::string::npos) << gpu_stats_text();
  EXPECT_GE(flushed, 1);
  // Meshes drawn earlier keep the line when the pack is off by the end.
  active = false;
  EXPECT_NE(gpu_stats_text().find(line), std::string::npos);
  reset_draw_hooks();
}

}  // namespace
}  // namespace talvok
