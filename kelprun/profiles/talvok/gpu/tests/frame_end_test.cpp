/*
 * Runs the GPU layer through whole frames without a game: pixels are written into guest memory,
 * frame_end is called, and the results are read from the window calls, the files written, the
 * printed lines and the global GPU state. init loads the settings and starts the layer, and it
 * also decides whether frame 1 is drawn; each frame_end decides this for the next frame.
 * Environment variables and hooks that bear on start-up or on frame 1 must therefore be set before
 * init. Hooks, steps, counters and state are global and are put back after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/frame_captures.h"
#include "talvok/gpu/frame_steps.h"
#include "kelprun/runtime.h"
#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/present_frame.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kFramebuffer = 0x04000000;
constexpr u32 kSlots = 0x08A40B40;

using Environment = test_support::ScopedEnvironment;

class FrameEnd : public ::testing::Test {
 protected:
  // The render threads stop first, so that none is running while the global state is reset.
  void TearDown() override {
    stop_render_threads();
    reset_gpu_state();
    reset_frame_hooks();
    reset_frame_steps();
    reset_window_calls();
    raster_totals().reset();
  }
  // The program's start: the settings record loaded, then gpu_init; what both printed.
  std::string init() {
    // The capture spans both calls, since start-up lines can come from loading the settings as
    // well as from the GPU's start.
    testing::internal::CaptureStdout();
    load_start_settings(settings);
    gpu_init(runtime, settings);
    return testing::internal::GetCapturedStdout();
  }
  // The defaults describe a readable 32-bit framebuffer whose rows are 512 pixels apart, of which
  // 480 are shown. The result is what this one frame end printed.
  std::string end_frame(u32 address = kFramebuffer, u32 stride = 512, u32 format = 3) {
    testing::internal::CaptureStdout();
    frame_end(runtime, address, stride, format);
    return testing::internal::GetCapturedStdout();
  }
  void slot(u32 n, u32 in_use, u32 object) {
    runtime.memory.store32(kSlots + 8 * n, in_use);
    runtime.memory.store32(kSlots + 8 * n + 4, object);
  }
  kelprun::Runtime runtime{0x2000000};
  // The GPU state points at this record instead of copying it, so it has to live until TearDown
  // has reset that state.
  SettingsState settings;
};

// A host window that records every picture it is given.
struct RecordingWindow {
  std::vector<std::vector<u32>> pictures;
  std::vector<std::pair<int, int>> sizes;
  int costs = 0;
  // The calls hold this object's address, so it must stay where it is while frames are being
  // ended.
  WindowCalls window() {
    WindowCalls w;
    w.window_open = [] { return true; };
    w.note_present_cost = [this] { ++costs; };
    w.present = [this](const PresentedPicture& p) {
      sizes.emplace_back(p.width, p.height);
      // The pixels are copied so that a test can look at them after the call. A 0 by 0 picture
      // makes an empty range and reads nothing.
      pictures.emplace_back(p.pixels, p.pixels + static_cast<std::size_t>(p.width) * p.height);
    };
    return w;
  }
};

TEST_F(FrameEnd, ThePicturePathConvertsEveryFormatAndSkipsUnreadableFrames) {
  RecordingWindow recorder;
  set_window_calls(recorder.window());
  Environment env;
  // With no frame list and no screenshots, the open window is the only reason to render.
  env.set("TALVOK_RENDER_FRAMES", nullptr).set("TALVOK_SCREENSHOT_DIR", nullptr);
  init();
  // All bits, the top bit alone, everything but the top bit, single channels and a mixed pattern,
  // so that a wrong mask or shift shows in at least one format.
  const u32 extremes[] = {0x0000, 0xFFFF, 0x8000, 0x7FFF, 0x001F, 0xF800, 0x07E0, 0x0F0F};
  for (int format = 0; format < 3; ++format) {
    // The stride counts pixels, so row 1 starts at pixel 512 in memory but at 480 in the picture:
    // the 32 pixels of padding must be dropped.
    for (u32 i = 0; i < 8; ++i) runtime.memory.store16(kFramebuffer + 2 * (512 + i), extremes[i]);  // row 1
    end_frame(kFramebuffer, 512, static_cast<u32>(format));
    ASSERT_EQ(recorder.sizes.back(), std::make_pair(480, 272));
    for (u32 i = 0; i < 8; ++i) {
      const u32 c = expand_color16(format, extremes[i]);
      // expand_color16 puts red in the low byte while the window wants blue there, so the outer
      // bytes change places and alpha is dropped.
      const u32 want = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      EXPECT_EQ(recorder.pictures.back()[480 + i], want) << "format " << format << " pixel " << std::hex << extremes[i];
    }
  }
  const u32 colours[] = {0xFF332211, 0x00FFFFFF, 0x80000000, 0x12345678};
  // These are the last four pixels of the last row, from right to left, so a conversion that stops
  // a row or a column short is noticed.
  for (u32 i = 0; i < 4; ++i) runtime.memory.store32(kFramebuffer + 4 * (512 * 271 + 479 - i), colours[i]);
  end_frame(kFramebuffer, 512, 3);
  const std::vector<u32>& picture = recorder.pictures.back();
  EXPECT_EQ(picture[480 * 271 + 479], 0x112233u) << "red, green, blue bytes; alpha dropped";
  EXPECT_EQ(picture[480 * 271 + 478], 0xFFFFFFu);
  EXPECT_EQ(picture[480 * 271 + 477], 0x000000u);
  // 0x12345678 holds red 0x78, green 0x56 and blue 0x34; its alpha 0x12 is gone.
  EXPECT_EQ(picture[480 * 271 + 476], 0x785634u);

  // A frame that cannot be read is still handed to the window, as a 0 by 0 picture.
  end_frame(0, 512, 3);
  EXPECT_EQ(recorder.sizes.back(), std::make_pair(0, 0)) << "address 0: no picture";
  EXPECT_TRUE(recorder.pictures.back().empty());
  end_frame(kFramebuffer, 448, 1);
  EXPECT_EQ(recorder.sizes.back(), std::make_pair(0, 0)) << "a stride below 480: no picture";
  // Three 16-bit frames, one 32-bit frame and the two without a picture make 6; the cost is noted
  // for each.
  EXPECT_EQ(recorder.costs, 6);
  EXPECT_EQ(gpu_state().raster.rendered_frames, 6u) << "with a window every frame is rendered";
}

TEST_F(FrameEnd, TheMatchReturnScreenTakesTheFrame) {
  RecordingWindow recorder;
  WindowCalls w = recorder.window();
  // When this call returns true the frame has been dealt with, so present is not called; the cost
  // is still noted.
  w.match_return_screen = [] { return true; };
  set_window_calls(w);
  init();
  end_frame();
  EXPECT_TRUE(recorder.sizes.empty());
  EXPECT_EQ(recorder.costs, 1);
}

// Without a window a frame is handed over, with no picture, only while a host screen is asked
// for, so that the screen opens.
TEST_F(FrameEnd, WithoutAWindowOnlyAScreenAskedForGetsTheFrame) {
  RecordingWindow recorder;
  WindowCalls w = recorder.window();
  // The call below reads this variable by reference, so changing it takes effect at the next frame
  // end.
  bool wanted = false;
  w.window_open = [] { return false; };
  w.host_screen_wanted = [&wanted] { return wanted; };
  set_window_calls(w);
  init();
  end_frame();
  EXPECT_TRUE(recorder.sizes.empty());
  wanted = true;
  end_frame();
  ASSERT_EQ(recorder.sizes.size(), 1u);
  EXPECT_EQ(recorder.sizes.back(), std::make_pair(0, 0));
  EXPECT_EQ(recorder.costs, 0) << "nothing was drawn to wait for";
}

// Frames that rollback play runs again are neither drawn nor shown; the frame after them is.
TEST_F(FrameEnd, FramesRunAgainAreNeitherDrawnNorPresented) {
  RecordingWindow recorder;
  set_window_calls(recorder.window());
  // This must be set before init, which already decides about frame 1.
  draw_hooks().frame_run_again_hidden = [](u64 frame) { return frame < 4; };
  init();
  std::vector<bool> drawn;
  for (int i = 0; i < 5; ++i) {
    // Read before the frame ends, this is the decision for the current frame: init made it for
    // frame 1, and the previous frame end made each later one.
    drawn.push_back(gpu_state().frame.render_this_frame);
    end_frame();
  }
  EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, true, true})) << "frames 1-3 run again, 4 and 5 not";
  EXPECT_EQ(recorder.sizes.size(), 2u);
  EXPECT_EQ(gpu_state().raster.rendered_frames, 2u);
  // The fixture's TearDown does not reset these hooks, so the test does it itself.
  reset_draw_hooks();
}

TEST_F(FrameEnd, TheStepsRunInTheirOrderAroundTheFrameCounter) {
  init();
  const auto counter = static_cast<std::size_t>(FrameStepName::count_frame);
  // Each recorded step notes its own number and the frame number it found, which shows both the
  // order and the side of the counter it ran on.
  std::vector<std::pair<std::size_t, u64>> seen;  // (step, frame number it saw)
  for (std::size_t i = 0; i < kFrameStepCount; ++i) {
    if (i == counter) continue;  // the GPU's own step moves the counter
    set_frame_step(static_cast<FrameStepName>(i), [&seen, i](kelprun::Runtime&, const ShownFramebuffer& s) {
      EXPECT_EQ(s.stride, 512u);
      seen.emplace_back(i, gpu_state().frame_number);
    });
  }
  end_frame(kFramebuffer, 512, 3);
  ASSERT_EQ(seen.size(), kFrameStepCount - 1);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    // The counting step is not recorded, so from its place on the k-th entry is step k + 1. Steps
    // before it still see frame 0, those after it see frame 1.
    const std::size_t want = k < counter ? k : k + 1;
    EXPECT_EQ(seen[k].first, want) << "run " << k;
    EXPECT_EQ(seen[k].second, want < counter ? 0u : 1u) << "step " << want;
  }
  EXPECT_EQ(gpu_frame_number(), 1u);
  // The places the frame end's order fixes around the counter.
  EXPECT_LT(FrameStepName::royale_camera, FrameStepName::count_frame);
  EXPECT_LT(FrameStepName::count_frame, FrameStepName::recorders);
  EXPECT_LT(FrameStepName::frame_tap, FrameStepName::present);
  EXPECT_EQ(static_cast<std::size_t>(FrameStepName::next_picture), kFrameStepCount - 1);

  // An empty function takes the step out. One entry fewer is then expected, and the steps behind
  // the gap move up in the record.
  set_frame_step(FrameStepName::render_path_log, {});
  seen.clear();
  end_frame(kFramebuffer, 512, 3);
  ASSERT_EQ(seen.size(), kFrameStepCount - 2) << "an emptied step is skipped";
  EXPECT_EQ(seen[1].first, 2u);
}

TEST_F(FrameEnd, ScheduledFramesAreDumpedAsTheyAreShown) {
  test_support::TempDir dir;
  // Neither of the two folder levels exists yet, so start-up has to create both.
  const std::string folder = (dir.path() / "shots" / "deep").string();
  Environment env;
  // The schedule is first:last:step, which gives frames 2, 4 and 6.
  env.set("TALVOK_SCREENSHOT_DIR", folder.c_str()).set("TALVOK_SCREENSHOT_FRAMES", "2:6:2");
  init();
  EXPECT_FALSE(gpu_state().frame.render_this_frame) << "frame 1 is not on the schedule";
  for (u32 frame = 1; frame <= 7; ++frame) {
    // The frame number sits in the low five bits, so the pixel tells which frame a file was taken
    // from: frame 4's holds 0xF804.
    runtime.memory.store16(kFramebuffer + 2 * (512 * 5 + 7), 0xF800 | frame);  // 5650: red plus a little blue
    end_frame(kFramebuffer, 512, 0);
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
  // A directory is listed in no fixed order.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"frame_000002.png", "frame_000004.png", "frame_000006.png"}));
  const auto png = test_support::read_png(std::filesystem::path(folder) / "frame_000004.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 480);
  EXPECT_EQ(png->height, 272);
  ASSERT_EQ(png->channels, 3);
  // Row 5, column 7, three bytes to a pixel: (2400 + 7) * 3 = 7221. The picture has 480 pixels to
  // a row, without the framebuffer's padding.
  const std::size_t at = (5u * 480 + 7) * 3;
  const u32 want = expand_color16(0, 0xF804);
  EXPECT_EQ(png->pixels[at], want & 0xFF);
  EXPECT_EQ(png->pixels[at + 1], (want >> 8) & 0xFF);
  EXPECT_EQ(png->pixels[at + 2], (want >> 16) & 0xFF);
  // No window is set here, so only the scheduled frames are rendered: 3 of the 7.
  EXPECT_EQ(gpu_state().raster.rendered_frames, 3u);
  EXPECT_EQ(gpu_state().captures.screenshots_written, 3u);
  EXPECT_NE(gpu_stats_text().find("3 screenshots written"), std::string::npos);
}

TEST_F(FrameEnd, ACaptureThatCannotBeMadeIsSaidOnceAndStaysOff) {
  test_support::TempDir dir;
  // A plain file stands where a folder is needed, so creating the folder fails whatever rights the
  // user running the test has.
  const auto file = dir.write_file("plain", "x");
  struct Case {
    const char* variable;
    std::string path;
    std::string reason;
  };
  const Case cases[] = {{"TALVOK_SCREENSHOT_DIR", (file / "sub").string(), "Not a directory"},
                        {"TALVOK_SCREENSHOT_DIR", file.string(), "Not a directory"},
                        {"TALVOK_GPU_FRAME_LOG", (dir.path() / "missing" / "frames.csv").string(),
                         "No such file or directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.path);
    Environment env;
    env.set(c.variable, c.path.c_str()).set("TALVOK_SCREENSHOT_FRAMES", "1");
    const std::string out = init();
    const std::string line = "[host] could not create " + c.path + ": " + c.reason + "\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    // The first and the last occurrence are the same one, so the failure was printed once.
    EXPECT_EQ(out.find("could not create"), out.rfind("could not create")) << out;
    // Frame 1 was asked for above, but a folder that could not be made takes the whole schedule
    // away.
    EXPECT_FALSE(screenshot_scheduled(1));
    EXPECT_FALSE(gpu_state().captures.frame_log.file);
  }
}

TEST_F(FrameEnd, MemoryDumpsAreWrittenAtTheirFramesAndReportedTruly) {
  test_support::TempDir dir;
  const std::string first = (dir.path() / "at2.bin").string();
  const std::string second = (dir.path() / "at3.bin").string();
  const std::string bad = (dir.path() / "missing" / "x.bin").string();
  // An entry without an equals sign is skipped without a word. A frame number is read up to its
  // first character that is not a digit, so "3x" also means frame 3 and gives that frame a second
  // dump.
  const std::string list = "2=" + first + ",nonsense,3=" + second + ",3x=" + bad + ",0=" + bad;
  Environment env;
  env.set("TALVOK_MEMORY_DUMP", list.c_str());
  init();
  env.set("TALVOK_MEMORY_DUMP", nullptr);  // read once by gpu_init: the frames never look again
  // These are the first and the last word of the dumped range, which runs from 0x08800000 up to
  // 0x0A000000, or 0x1800000 bytes.
  runtime.memory.store32(0x08800000, 0xCAFEF00D);
  runtime.memory.store32(0x09FFFFFC, 0x12345678);
  // The dump goes by the number from before the counter moves, so the first frame end after init
  // is frame 0 and the four calls cover frames 0 to 3.
  EXPECT_EQ(end_frame(), "[gpu] frame 0: user memory could not be written to " + bad + "\n");
  EXPECT_EQ(end_frame(), "");
  EXPECT_EQ(end_frame(), "[gpu] frame 2: user memory written to " + first + "\n");
  EXPECT_EQ(end_frame(), "[gpu] frame 3: user memory written to " + second + "\n" +
                             "[gpu] frame 3: user memory could not be written to " + bad + "\n");
  const std::string bytes = test_support::read_file(first);
  ASSERT_EQ(bytes.size(), 0x1800000u);
  // Guest memory is little-endian, so 0xCAFEF00D starts with the byte 0x0D.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0D\xF0\xFE\xCA", 4));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x78\x56\x34\x12", 4));
}

TEST_F(FrameEnd, StartUpLinesFollowTheSettings) {
  // The Vulkan loader is given a manifest that leads nowhere: the chosen renderer cannot start.
  Environment loader;
  loader.set("VK_ICD_FILENAMES", "/nonexistent/vulkan_icd.json");
  // A scale of 6 is in range but needs Vulkan, so it drops to 3, the most the software renderer
  // takes; 9 is out of range and falls back to 1, not to the nearest limit. When Vulkan cannot
  // start, a scale of 2 stays. A null value leaves the variable unset.
  struct Case {
    const char* scale;
    const char* renderer;
    std::vector<std::string> lines;
    int live_scale;
  } cases[] = {
      {"6", nullptr, {"[gpu] render scale 6 needs the Vulkan renderer drawing 3D; using 3\n", "[gpu] renderer: software\n"}, 3},
      {"9", nullptr, {"[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n"}, 1},
      {"2", "vulkan", {"[gpu] settings from the environment: render scale 2, texture filter nearest\n",
                       "[gpu] renderer: Vulkan is chosen but could not start; using the software renderer\n"}, 2},
      {nullptr, nullptr, {"[gpu] settings from defaults: render scale 1, texture filter nearest\n"}, 1},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("TALVOK_RENDER_SCALE", c.scale).set("TALVOK_RENDERER", c.renderer);
    // The record is shared by the cases, so the scale and the origin that the last one left are
    // cleared before loading again.
    settings.reset();
    const std::string out = init();
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(settings.live.render_scale, c.live_scale) << out;
    EXPECT_EQ(render_scale(), c.live_scale);
    EXPECT_EQ(gpu_state().captures.settings, &settings) << "the program's record, not a copy";
    // Each case calls init again, so the threads of this one are stopped first.
    stop_render_threads();
  }
}

// The frame end decides the 60 fps mode for the next frame and rotates the in-between records:
// a frame with the mode on hands its records on, one without it drops them.
TEST_F(FrameEnd, TheSixtyFpsDecisionAndTheRecordsRotateAtTheFrameEnd) {
  settings.live.frame_rate = 60;
  init();
  RecordingWindow window;
  WindowCalls calls = window.window();
  bool fallback_over = true;
  calls.sixty_fps_allowed = [&fallback_over] { return fallback_over; };
  set_window_calls(std::move(calls));
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  // The flags are set by hand after init, so the decision can be tested without a Vulkan device.
  v.running = v.draw_2d = v.native_on = v.keep_on_gpu = v.presenting = true;
  InBetweenState& s = g.in_between;
  // One made-up record is enough to see the rotation; with no record the previous table would be
  // empty whether records were handed on or dropped.
  s.current.table_2d[InBetweenKey{6, 2, 0, 0, 0x08900000, 0}].push_back({});
  s.current.recorded = 1;
  // The marks and the surface belong to a single frame and have to be cleared at its end.
  s.in_between_drawn = s.in_between_failed = true;
  s.in_between_surface = 0x84000000;
  end_frame();
  EXPECT_TRUE(s.in_between_active) << "every path is on";
  // The rotation goes by the mode of the frame that ended, not by the decision just made for the
  // next: the mode is now on, yet the record was dropped.
  EXPECT_TRUE(s.previous.table_2d.empty()) << "the mode was off for the frame that ended";
  EXPECT_FALSE(s.in_between_drawn);
  EXPECT_FALSE(s.in_between_failed);
  EXPECT_EQ(s.in_between_surface, 0u);

  s.current.table_2d[InBetweenKey{6, 2, 0, 0, 0x08900000, 0}].push_back({});
  // Now the reverse: the mode was on for the frame that ends here, so its record moves to previous
  // although the mode goes off for the next one.
  fallback_over = false;
  end_frame();
  EXPECT_EQ(s.previous.table_2d.size(), 1u) << "the frame that ended made in-between pictures";
  EXPECT_TRUE(s.current.table_2d.empty());
  EXPECT_FALSE(s.in_between_active) << "held at 30 fps by the fall-back window";
}

TEST_F(FrameEnd, TheExitStatisticsCountTheInBetweenDraws) {
  init();
  EXPECT_EQ(gpu_stats_text().find("in-between pictures"), std::string::npos) << "no draw was recorded";
  InBetweenState& s = gpu_state().in_between;
  s.in_between_shown = 7;
  // The parts add up to the total, 9 + 4 + 5 + 2 = 20; the 2 camera cuts are already among the 5
  // jumps.
  s.statistics = InBetweenStatistics{20, 9, 4, 5, 2, 2};
  const std::string text = gpu_stats_text();
  EXPECT_NE(text.find("  in-between pictures: 7 shown; of 20 draws 9 half way, 4 with no partner, 5 jumps (2 of them "
                      "camera cuts), 2 draws in cinematics as drawn\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.find("  eight-pixel path "), text.find("  in-between pictures"));
}

TEST_F(FrameEnd, TheExitStatisticsCarryTheCutsceneAuditWhileItIsOn) {
  init();
  CutsceneAuditFeed& audit = gpu_state().cutscene_audit;
  // There is something to report while the audit is off, so the missing line can only come from
  // the switch.
  audit.totals.cinematics = 3;
  EXPECT_EQ(gpu_stats_text().find("cutscene audit"), std::string::npos) << "the audit is off";
  audit.on = true;
  const std::string text = gpu_stats_text();
  EXPECT_NE(text.find(cutscene_audit_line(audit.totals)), std::string::npos) << text;
  // Finding the line is not enough; it also has to stand between the eight-pixel path and the
  // settings.
  EXPECT_LT(text.find("  eight-pixel path "), text.find("  cutscene audit: 3 cinematics"));
  EXPECT_LT(text.find("  cutscene audit: "), text.find("  settings at exit"));
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST_F(FrameEnd, TheExitStatisticsNameTheSettingsAtExit) {
  // This is set before init and is still in force in the exit line, since nothing in the
  // environment overrides it.
  settings.live.texture_filter = 1;
  init();
  // These are written after init, because the line describes the settings as they are when the
  // text is made, not as they were at the start.
  settings.texture_filter_changes = 2;
  settings.live.render_scale = 1;
  const std::string text = gpu_stats_text();
  EXPECT_NE(text.find("  settings at exit: render scale 1, texture filter bilinear, changed 2 times while running; "
                      "0 draws used bilinear filtering\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.find("  eight-pixel path "), text.find("  settings at exit"));
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

TEST_F(FrameEnd, TheGeCensusSwitches) {
  // Unset or 0 leaves the census off; 1 or a word such as "yes" turns it on. A range is
  // first:last; a single number runs on without an end, and text that is no number starts at 0.
  // The range is read even while the census is off.
  struct Case {
    const char* stats;
    const char* frames;
    bool on;
    kelprun::u64 first, last;
  } cases[] = {
      {nullptr, nullptr, false, 0, ~0ull},   {"", "5", false, 5, ~0ull}, {"0", nullptr, false, 0, ~0ull},
      {"yes", "10:20", true, 10, 20},        {"1", "10", true, 10, ~0ull}, {"1", "x", true, 0, ~0ull},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("TALVOK_GE_STATS", c.stats).set("TALVOK_GE_STATS_FRAMES", c.frames);
    init();
    const GeCensus& census = gpu_state().census;
    EXPECT_EQ(census.on, c.on) << (c.stats ? c.stats : "unset");
    EXPECT_EQ(census.first, c.first);
    EXPECT_EQ(census.last, c.last);
    stop_render_threads();
  }
}

}  // namespace
}  // namespace talvok
