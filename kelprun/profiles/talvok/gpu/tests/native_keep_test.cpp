// The keep path: the native path's targets stay on the GPU as native surfaces and come back to
// host memory only when the host reads them. The pictures must be the very bytes the round
// trips give, and each state change of the table must move exactly the pixels it names.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "native_cases.h"
#include "native_fixture.h"
#include "raster_fixture.h"
#include "state/gpu_snapshot.h"
#include "talvok/gpu/capture_game_picture.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/present_frame.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/vulkan/vulkan_renderer.h"
#include "texture/surface_texture.h"

namespace talvok::native_test {
namespace {

using raster_test::rectangle;
using raster_test::triangle;
using raster_test::vertex;

constexpr u32 kDepth = surface_id(0x04088000);

constexpr std::size_t kOutside = 250 * 480 + 400;  // a pixel no test triangle covers

u64 round_trips() { return vulkan_stats().surface_round_trips; }

class NativeKeep : public NativeFixture {
 protected:
  void SetUp() override {
    NativeFixture::SetUp();
    gpu_state().vulkan.keep_on_gpu = true;
  }
  // The surfaces point at the runs: they go before the runs do.
  void TearDown() override {
    drop_native_surfaces();
    NativeFixture::TearDown();
  }

  // A target that lives as long as the test's surfaces.
  NativeRun& target(const NativeCase& c, int scale) { return runs_.emplace_back(blank_run(c, scale)); }

  static const NativeSurface& kept(u32 id) { return gpu_state().native_surfaces.surfaces.at(id); }
  static u64 taken() { return gpu_state().native_surfaces.counters.taken; }

 private:
  std::deque<NativeRun> runs_;
};

// One red triangle over the top left, its depth written when asked.
NativeCase red_triangle(bool depth_write) {
  NativeCase c;
  c.name = "a red triangle";
  DrawState s = plain_state();
  s.flags.depth_write = depth_write ? 1 : 0;
  c.states.push_back(s);
  c.draws.append(triangle(vertex(0, 0, 3000, 255, 0, 0), vertex(200, 0, 3000, 255, 0, 0), vertex(0, 200, 3000, 255, 0, 0)));
  return c;
}

// A batch of degenerate triangles only: nothing to submit.
NativeCase degenerate() {
  NativeCase c;
  c.name = "degenerate triangles";
  c.states.push_back(plain_state());
  c.draws.append(triangle(vertex(0, 0), vertex(100, 100), vertex(200, 200)));
  return c;
}

class KeepAgainstRoundTrips : public NativeKeep, public ::testing::WithParamInterface<int> {};

// The same draws with and without the keep path give the same bytes, colour and depth; the
// kept run moves nothing until the host reads, then one download per surface the GPU changed.
TEST_P(KeepAgainstRoundTrips, TheKeptPicturesAreTheRoundTripsBytes) {
  const int scale = GetParam();
  for (const NativeCase& c : {scene_case("scene_a.txt"), clears_case(), tests_case()}) {
    gpu_state().vulkan.keep_on_gpu = false;
    const NativeRun trips = draw_native(c, scale);
    gpu_state().vulkan.keep_on_gpu = true;
    NativeRun& kept_run = target(c, scale);
    const u64 before = round_trips();
    draw_native_into(c, scale, kept_run);
    EXPECT_EQ(round_trips(), before) << c.name << ": nothing comes back before the host reads";
    const u64 newer = static_cast<u64>(kept(kColour).state == kNativeNewer) +
                      static_cast<u64>(c.with_depth && kept(kDepth).state == kNativeNewer);
    EXPECT_EQ(kept(kColour).state, kNativeNewer) << c.name;
    flush_native_surfaces();
    EXPECT_EQ(round_trips(), before + newer) << c.name;
    EXPECT_TRUE(kept_run.colour == trips.colour) << c.name << " at scale " << scale;
    EXPECT_TRUE(kept_run.depth == trips.depth) << c.name << " at scale " << scale;
    drop_native_surfaces();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, KeepAgainstRoundTrips, ::testing::Values(1, 2, 3, 6));

// Made, drawn again, brought back, read again, forgotten: the uploads and downloads each step
// asks, no more.
TEST_F(NativeKeep, TheStateTableMovesOnlyWhatEachStepNames) {
  const NativeCase c = red_triangle(true);
  NativeRun& run = target(c, 1);
  const u64 trips = round_trips();
  draw_native_into(c, 1, run);
  EXPECT_EQ(taken(), 2u) << "colour and depth filled from host memory once";
  EXPECT_EQ(kept(kColour).state, kNativeNewer);
  EXPECT_EQ(kept(kDepth).state, kNativeNewer) << "the batch writes depth";
  EXPECT_EQ(run.colour[10], c.background) << "the host copy is not touched";
  draw_native_into(c, 1, run);
  EXPECT_EQ(taken(), 2u) << "the second batch finds its targets on the GPU";
  flush_native_surface(kColour);
  EXPECT_EQ(round_trips(), trips + 1);
  EXPECT_EQ(run.colour[10], 0x801F);
  EXPECT_EQ(kept(kColour).state, kNativeSame);
  flush_native_surface(kColour);
  EXPECT_EQ(round_trips(), trips + 1) << "a surface whose host copy is current is not read again";
  EXPECT_EQ(kept(kDepth).state, kNativeNewer);

  // The guest wrote the framebuffer: the image is filled again from the host pixels.
  release_native_surface(kColour);
  EXPECT_EQ(kept(kColour).state, kNativeStale);
  draw_native_into(red_triangle(false), 1, run);
  EXPECT_EQ(taken(), 3u);
  EXPECT_EQ(kept(kDepth).state, kNativeNewer) << "a batch that does not write depth leaves it newer";

  // A restored rollback state: every image is stale, none is read.
  gpu_snapshot(0, true);
  gpu_snapshot(0, false);
  for (const auto& [id, s] : gpu_state().native_surfaces.surfaces) EXPECT_EQ(s.state, kNativeStale);
  const u64 restored = round_trips();
  flush_native_surfaces();
  EXPECT_EQ(round_trips(), restored);
  draw_native_into(red_triangle(false), 1, run);
  EXPECT_EQ(taken(), 5u);
  EXPECT_EQ(kept(kDepth).state, kNativeSame) << "depth filled, not written";
}

// A download that fails is a failed native batch: one line, the native path off for the run,
// and the surface counts as brought back so that nothing asks for it again.
TEST_F(NativeKeep, AFailedDownloadTurnsTheNativePathOff) {
  const NativeCase c = red_triangle(false);
  NativeRun& run = target(c, 1);
  draw_native_into(c, 1, run);
  ASSERT_EQ(kept(kColour).state, kNativeNewer);
  ASSERT_TRUE(gpu_state().vulkan.native_on);
  vulkan_drop_surface(kColour);  // the GPU's image is gone: the download cannot succeed
  const u64 trips = round_trips();
  testing::internal::CaptureStdout();
  flush_native_surface(kColour);
  flush_native_surfaces();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(gpu_state().vulkan.native_on);
  EXPECT_EQ(kept(kColour).state, kNativeStale);
  EXPECT_EQ(round_trips(), trips);
  EXPECT_NE(out.find("Vulkan's own rasterizer could not draw; it is off from here and the software renderer draws"),
            std::string::npos);
  EXPECT_EQ(out.find("could not draw"), out.rfind("could not draw")) << "said once";
}

// A flush that software draws brings every surface back first and leaves them all stale; a
// render-scale change brings them back and empties the map.
TEST_F(NativeKeep, SoftwareAndAScaleChangeFindTheGpusPicturesInHostMemory) {
  const NativeCase c = red_triangle(true);
  NativeRun& run = target(c, 1);
  draw_native_into(c, 1, run);
  DrawState other = plain_state();
  other.target = {reinterpret_cast<u8*>(run.colour.data()), nullptr, 480, 480, 0, 272, 0x04000000, 0};  // 5650
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states = {other};
  lists.draws.append(rectangle(vertex(300, 200, 0, 0, 0, 255), vertex(310, 210, 0, 0, 0, 255)));
  flush_draws(runtime_);
  EXPECT_EQ(gpu_state().vulkan.render_path_flags & 2u, 2u) << "software drew it";
  EXPECT_EQ(run.colour[10], 0x801F) << "the GPU's triangle came back before software drew";
  for (const auto& [id, s] : gpu_state().native_surfaces.surfaces) EXPECT_EQ(s.state, kNativeStale);

  NativeRun& second = target(c, 1);
  draw_native_into(c, 1, second);
  change_render_scale(runtime_, 2);
  EXPECT_EQ(second.colour[10], 0x801F);
  EXPECT_TRUE(gpu_state().native_surfaces.surfaces.empty());
  u16 pixel = 0;
  EXPECT_FALSE(vulkan_read_surface(kColour, &pixel, sizeof pixel)) << "the images went with the map";
}

// A batch with nothing to submit changes no state: a stale surface is not taken for newer.
TEST_F(NativeKeep, ABatchWithoutVerticesLeavesTheStatesAlone) {
  NativeRun& run = target(degenerate(), 1);
  draw_native_into(degenerate(), 1, run);
  EXPECT_EQ(kept(kColour).state, kNativeStale);
  const u64 trips = round_trips();
  flush_native_surfaces();
  EXPECT_EQ(round_trips(), trips) << "nothing was downloaded over the host pixels";
  EXPECT_EQ(run.colour[10], degenerate().background);
}

// A depth buffer at its framebuffer's own address cannot be a second surface of that id: the
// batch goes the round trip and keeps nothing.
TEST_F(NativeKeep, ADepthBufferOverItsOwnFramebufferIsNotKept) {
  const NativeCase c = red_triangle(true);
  NativeRun& run = target(c, 1);
  FrameDrawLists& lists = gpu_state().draw.lists;
  lists.states = c.states;
  for (DrawState& s : lists.states) {
    s.target = {reinterpret_cast<u8*>(run.colour.data()), run.depth.data(), 480, 480, 1, 272, 0x04000000, 0x44000000};
  }
  lists.draws = c.draws;
  flush_draws(runtime_);
  EXPECT_EQ(gpu_state().vulkan.render_path_flags, 4u);
  EXPECT_TRUE(gpu_state().native_surfaces.surfaces.empty());
  EXPECT_EQ(run.colour[10], 0x801F) << "written back by the job";
}

// The GE hands another buffer for the same address while the GPU holds the newer picture: the
// picture goes back into the old buffer first, and the new one is taken to the GPU.
TEST_F(NativeKeep, ARedefinedSurfaceBringsItsPictureBackIntoTheOldBuffer) {
  const NativeCase c = red_triangle(false);
  NativeRun& old_run = target(c, 1);
  draw_native_into(c, 1, old_run);
  NativeRun& new_run = target(c, 1);
  new_run.colour[kOutside] = 0x83E0;
  draw_native_into(degenerate(), 1, new_run);
  EXPECT_EQ(old_run.colour[10], 0x801F);
  EXPECT_EQ(kept(kColour).host_pixels, reinterpret_cast<u8*>(new_run.colour.data()));
  EXPECT_EQ(kept(kColour).state, kNativeStale);
  draw_native_into(c, 1, new_run);
  flush_native_surfaces();
  EXPECT_EQ(new_run.colour[10], 0x801F);
  EXPECT_EQ(new_run.colour[kOutside], 0x83E0) << "the new buffer's own pixels were taken to the GPU";
}

// A guest drawing to ever new addresses keeps as many surfaces as the bound: the least recently
// drawn comes back to host memory and goes from the GPU.
TEST_F(NativeKeep, PastTheBoundTheLeastRecentlyDrawnSurfaceComesBackAndGoes) {
  NativeCase c = red_triangle(false);
  c.with_depth = false;
  std::vector<NativeRun*> runs;
  for (std::size_t i = 0; i <= kNativeSurfaceLimit; ++i) {
    for (DrawState& s : c.states) s.target.colour_address = static_cast<i32>(0x04000000 + i * 0x1000);
    runs.push_back(&target(c, 1));
    settings_.live.render_scale = 1;
    FrameDrawLists& lists = gpu_state().draw.lists;
    lists.states = c.states;
    for (DrawState& s : lists.states) {
      s.target.colour = reinterpret_cast<u8*>(runs.back()->colour.data());
      s.target.colour_stride = 480;
      s.target.format = 1;
      s.target.rows = 272;
    }
    lists.draws = c.draws;
    flush_draws(runtime_);
  }
  EXPECT_EQ(gpu_state().native_surfaces.surfaces.size(), kNativeSurfaceLimit);
  EXPECT_FALSE(gpu_state().native_surfaces.surfaces.contains(kColour));
  EXPECT_EQ(runs.front()->colour[10], 0x801F) << "the dropped surface's picture came back";
  EXPECT_EQ(runs.back()->colour[10], c.background) << "the newest stays on the GPU";
  u16 pixel = 0;
  EXPECT_FALSE(vulkan_read_surface(kColour, &pixel, sizeof pixel)) << "its image went";
}

// The displayed 5551 frame kept on the GPU is shown from its surface, no pixel read; a frame
// whose buffer width no longer matches its surface, or that is not 5551, is read and converted.
TEST_F(NativeKeep, AKeptFrameIsShownFromItsSurfaceAndOthersThroughThePicture) {
  std::vector<PresentedPicture> presented;
  WindowCalls calls;
  calls.present = [&presented](const PresentedPicture& picture) { presented.push_back(picture); };
  set_window_calls(std::move(calls));
  gpu_state().vulkan.presenting = true;
  const NativeCase c = red_triangle(false);
  NativeRun& run = target(c, 2);
  draw_native_into(c, 2, run);
  const u64 trips = round_trips();
  present_frame(runtime_, 0x44000000, 480, 1);  // an uncached mirror of the same framebuffer
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].width, 960);
  EXPECT_EQ(presented[0].height, 544);
  EXPECT_EQ(gpu_state().native_surfaces.counters.shown, 1u);
  EXPECT_EQ(round_trips(), trips) << "the frame stayed on the GPU";
  present_frame(runtime_, 0x04000000, 512, 1);  // the game changed its buffer width
  present_frame(runtime_, 0x04000000, 480, 3);
  EXPECT_EQ(presented.size(), 3u);
  EXPECT_EQ(gpu_state().native_surfaces.counters.shown, 1u);
  EXPECT_EQ(round_trips(), trips + 1) << "the first read brought the surface back, the second found it current";
  reset_window_calls();
}

// The frame picture as the host screens get it: a 5551 word's five-bit channels red, green,
// blue from bit 0, each widened as c << 3 | c >> 2, top byte clear.
u32 xrgb_of_5551(u16 pixel) {
  const auto widen = [](u32 c) { return c << 3 | c >> 2; };
  return widen(pixel & 0x1F) << 16 | widen(pixel >> 5 & 0x1F) << 8 | widen(pixel >> 10 & 0x1F);
}

// A frame shown straight from its surface never filled the frame picture: the capture brings
// the surface back once and converts it there, every pixel; a second capture, or one after a
// frame that went through the picture path, leaves the picture alone.
TEST_F(NativeKeep, TheCaptureConvertsAFrameShownFromItsSurfaceOnce) {
  WindowCalls calls;
  calls.present = [](const PresentedPicture&) {};
  set_window_calls(std::move(calls));
  gpu_state().vulkan.presenting = true;
  const NativeCase c = red_triangle(false);
  NativeRun& run = target(c, 2);
  draw_native_into(c, 2, run);
  present_frame(runtime_, 0x04000000, 480, 1);
  std::vector<u32>& picture = gpu_state().captures.frame_picture;
  ASSERT_EQ(picture.size(), 960u * 544u);
  constexpr u32 kUntouched = 0xFF123456;
  std::fill(picture.begin(), picture.end(), kUntouched);
  const u64 trips = round_trips();
  capture_game_picture();
  EXPECT_EQ(round_trips(), trips + 1) << "the surface came back to host memory";
  EXPECT_EQ(picture[10 * 960 + 10], 0x00FF0000u) << "inside the red triangle";
  std::size_t different = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) different += picture[i] != xrgb_of_5551(run.colour[i]) ? 1 : 0;
  EXPECT_EQ(different, 0u);
  EXPECT_EQ(picture.data(), gpu_state().captures.frame_picture.data()) << "the screens' pointer stays valid";

  picture[0] = kUntouched;
  capture_game_picture();
  EXPECT_EQ(picture[0], kUntouched) << "the shown frame was taken by the first capture";
  present_frame(runtime_, 0x04000000, 480, 3);  // through the picture path
  picture[0] = kUntouched;
  capture_game_picture();
  EXPECT_EQ(picture[0], kUntouched);
  EXPECT_EQ(round_trips(), trips + 1);
  reset_window_calls();
}

// The in-between picture is chosen only when the native path drew one for the displayed
// framebuffer and nothing else drew this frame; its dump needs a whole download.
TEST_F(NativeKeep, TheInBetweenPictureIsShownOnlyWhenTheNativePathDrewItForTheDisplayedFrame) {
  WindowCalls calls;
  calls.present = [](const PresentedPicture&) {};
  set_window_calls(std::move(calls));
  GpuState& g = gpu_state();
  g.vulkan.presenting = true;
  const NativeCase c = red_triangle(false);
  NativeRun& run = target(c, 1);
  draw_native_into(c, 1, run);
  InBetweenState& s = g.in_between;
  struct Case {
    const char* name;
    bool active, drawn, failed, in_set;
    bool shown;
  };
  const Case cases[] = {
      {"drawn for the displayed frame", true, true, false, true, true},
      {"the mode off", false, true, false, true, false},
      {"not drawn", true, false, false, true, false},
      {"a batch drawn by software", true, true, true, true, false},
      {"drawn for another framebuffer", true, true, false, false, false},
  };
  u64 shown = 0;
  for (const Case& k : cases) {
    s.in_between_active = k.active;
    s.in_between_drawn = k.drawn;
    s.in_between_failed = k.failed;
    s.in_between_set.clear();
    if (k.in_set) s.in_between_set.insert(kColour);
    s.in_between_surface = 0;
    present_frame(runtime_, 0x04000000, 480, 1);
    shown += k.shown ? 1 : 0;
    EXPECT_EQ(s.in_between_surface, k.shown ? surface_id(0x04000000, true) : 0u) << k.name;
    EXPECT_EQ(s.in_between_shown, shown) << k.name;
    EXPECT_EQ(show_native_frame(true), k.shown) << k.name;
    EXPECT_EQ(show_native_frame(false), k.shown) << k.name;
  }

  // On the screenshot schedule, a picture that cannot be read back (no in-between image was
  // ever drawn here) writes no dump.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "talvok_between_dump_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  g.captures.screenshot_dir = dir;
  g.captures.screenshots = FrameSchedule{true, g.frame_number, g.frame_number, 1};
  s.in_between_active = s.in_between_drawn = true;
  s.in_between_failed = false;
  s.in_between_set = {kColour};
  const u64 written = g.captures.screenshots_written;
  present_frame(runtime_, 0x04000000, 480, 1);
  EXPECT_EQ(s.in_between_surface, surface_id(0x04000000, true));
  EXPECT_EQ(g.captures.screenshots_written, written);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
  reset_window_calls();
}

}  // namespace
}  // namespace talvok::native_test

namespace talvok::native_test {
namespace {

// A 5551 texture read from a framebuffer the GPU holds is bound as a copy of that surface on the
// GPU, with no round trip; the frame end lets the binding go.
TEST_F(NativeKeep, ATextureInAKeptFramebufferIsBoundAsItsSurfaceOnTheGpu) {
  const NativeCase c = red_triangle(true);
  NativeRun& run = target(c, 1);
  draw_native_into(c, 1, run);
  const u64 trips = round_trips();
  TextureLayout layout;
  layout.format = 1;
  layout.width = layout.height = 64;
  layout.buffer_width = 480;
  const u32 inside = 0x04000000 + (10 * 480 + 32) * 2;
  struct Refusal {
    const char* name;
    i32 format;
    u32 buffer_width;
    bool swizzled;
    u32 address;
  };
  const Refusal refusals[] = {{"not 5551", 0, 480, false, inside},
                              {"another row length", 1, 512, false, inside},
                              {"swizzled", 1, 480, true, inside},
                              {"outside every surface", 1, 480, false, 0x04100000}};
  for (const Refusal& r : refusals) {
    TextureLayout other = layout;
    other.format = r.format;
    other.buffer_width = r.buffer_width;
    other.swizzled = r.swizzled;
    EXPECT_FALSE(bind_vulkan_surface_texture(r.address, other)) << r.name;
  }
  ASSERT_TRUE(bind_vulkan_surface_texture(inside, layout));
  const GpuState& g = gpu_state();
  const TextureCacheEntry* bound = g.texture.bound_texture;
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->surface_texture, 1u);
  EXPECT_EQ(bound->source_x, 32u);
  EXPECT_EQ(bound->source_y, 10u);
  EXPECT_EQ(bound->source_stride, 480u);
  EXPECT_EQ(bound->source_rows, 272u);
  EXPECT_TRUE(g.textures.surface_texture_made);
  EXPECT_EQ(round_trips(), trips) << "the surface stays on the GPU";
  EXPECT_EQ(kept(kColour).state, kNativeNewer);
  ASSERT_TRUE(bind_vulkan_surface_texture(inside, layout));
  EXPECT_EQ(g.texture.bound_texture->surface_texture, 2u) << "the frame's second copy";

  end_surface_texture_frame_step();
  EXPECT_EQ(g.texture.bound_texture, nullptr);
  EXPECT_TRUE(g.texture.texture_dirty);
  EXPECT_FALSE(g.textures.surface_texture_made);
  EXPECT_TRUE(g.textures.framebuffer_textures.empty()) << "at render scale 1 the records go too";
  ASSERT_TRUE(bind_vulkan_surface_texture(inside, layout));
  EXPECT_EQ(g.texture.bound_texture->surface_texture, 1u) << "a new frame numbers its copies anew";

  gpu_state().vulkan.keep_on_gpu = false;
  EXPECT_FALSE(bind_vulkan_surface_texture(inside, layout)) << "only with the keep path";
}

}  // namespace
}  // namespace talvok::native_test
